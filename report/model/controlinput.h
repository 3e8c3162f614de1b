// Mouse, keyboard and pointer vocabulary of the report's controls.
//
// The band's editing rules are written in the terms the report's own code has always used:
// a mouse button, a shift state (modifier keys and held buttons), virtual key codes (Delete
// is 46, the arrows 37 to 40) and named pointer shapes. These helpers translate Qt's events
// into that vocabulary once, so the handlers compare against the same numbers everywhere.
#pragma once

#include <QFlags>
#include <Qt>

#include <functional>

class TComponent;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : uint {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

// Virtual key codes used by the editing rules.
namespace VirtualKey {
constexpr quint16 Back = 8;
constexpr quint16 Tab = 9;
constexpr quint16 Return = 13;
constexpr quint16 Shift = 16;
constexpr quint16 Control = 17;
constexpr quint16 Menu = 18; // Alt
constexpr quint16 Escape = 27;
constexpr quint16 Space = 32;
constexpr quint16 Prior = 33;
constexpr quint16 Next = 34;
constexpr quint16 End = 35;
constexpr quint16 Home = 36;
constexpr quint16 Left = 37;
constexpr quint16 Up = 38;
constexpr quint16 Right = 39;
constexpr quint16 Down = 40;
constexpr quint16 Insert = 45;
constexpr quint16 Delete = 46;
constexpr quint16 F1 = 112;
} // namespace VirtualKey

// Pointer shapes, numbered as the report's code numbers them.
enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crSizeNESW = -6, // diagonal, top right to bottom left
    crSizeNS = -7, // vertical
    crSizeNWSE = -8, // diagonal, top left to bottom right
    crSizeWE = -9, // horizontal
    crHSplit = -14,
    crVSplit = -15, // the band's height zone
};

// Handler types; Sender is the control that received the event, X and Y are relative to it.
using TNotifyEvent = std::function<void(TComponent *Sender)>;
using TMouseEvent
    = std::function<void(TComponent *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent *Sender, TShiftState Shift, int X, int Y)>;
// A handler that sets Key to 0 has consumed the key.
using TKeyEvent = std::function<void(TComponent *Sender, quint16 &Key, TShiftState Shift)>;

namespace ControlInput {
// Modifier keys and held mouse buttons as a shift state.
TShiftState shiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// mbLeft for the left button and for anything the report does not distinguish.
TMouseButton mouseButton(Qt::MouseButton button);
// The virtual key code of a Qt key; 0 for keys the report has no code for.
quint16 virtualKey(int qtKey);
Qt::CursorShape cursorShape(TCursor cursor);
} // namespace ControlInput
