// The process-wide Prompts instance and the helpers shared by every implementation.
#include "prompts.h"

#include "headlessprompts.h"

#include <utility>

namespace {
// Not owned; null until install is called, and then instance falls back to the headless prompts.
Prompts *installedPrompts = nullptr;
} // namespace

Prompts::~Prompts() = default;

Prompts &Prompts::instance()
{
    if (installedPrompts)
        return *installedPrompts;
    // Built on first use only when nothing is installed, and used again after install(nullptr).
    static HeadlessPrompts headless;
    return headless;
}

Prompts *Prompts::install(Prompts *prompts)
{
    // Returns the previous instance so the caller can put it back; passing nullptr returns to the
    // headless prompts.
    return std::exchange(installedPrompts, prompts);
}

QString modalResultName(TModalResult result)
{
    switch (result) {
    case mrNone:
        return QStringLiteral("None");
    case mrOk:
        return QStringLiteral("OK");
    case mrCancel:
        return QStringLiteral("Cancel");
    case mrAbort:
        return QStringLiteral("Abort");
    case mrRetry:
        return QStringLiteral("Retry");
    case mrIgnore:
        return QStringLiteral("Ignore");
    case mrYes:
        return QStringLiteral("Yes");
    case mrNo:
        return QStringLiteral("No");
    case mrAll:
        return QStringLiteral("All");
    case mrNoToAll:
        return QStringLiteral("No to All");
    case mrYesToAll:
        return QStringLiteral("Yes to All");
    }
    // A value outside the enumeration is shown as "Unknown (n)" with its number, not dropped.
    return QStringLiteral("Unknown (%1)").arg(int(result));
}

TModalResult modalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    // Help closes no dialog with an answer, so it maps to mrNone.
    case mbHelp:
        break;
    }
    return mrNone;
}

// Examples: mbYes | mbNo gives mrNo; mbOK alone gives mrOk; mbYes alone matches nothing listed,
// and a non-empty set then gives mrCancel; an empty set gives mrOk.
TModalResult declinedAnswer(TMsgDlgButtons buttons)
{
    // Most harmless first: never agree to anything on the user's behalf.
    for (TMsgDlgBtn button : {mbCancel, mbNo, mbNoToAll, mbAbort, mbIgnore, mbOK}) {
        if (buttons.testFlag(button))
            return modalResultOf(button);
    }
    return buttons ? mrCancel : mrOk;
}
