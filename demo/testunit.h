// The Demo program's form: four buttons that create, preview, edit and print reports through
// the reports component and the preview component, with one open dialog shared by the three
// buttons that need a file. The buttons keep their names on the form as objectNames and run their
// commands, QActions named after the handlers ("Button1Click" is New Report).
#pragma once

#include "prompts.h"

#include <QWidget>

#include <memory>

class QPushButton;
class TQuillPreview;
class TQuillReports;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TQuillPreview &QuillPreview1() { return *m_preview; }
    TQuillReports &QuillReports1() { return *m_reports; }
    // The open dialog's settings: filter, default extension, read-only box hidden.
    static FileDialogOptions OpenDialog1();

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    std::unique_ptr<TQuillPreview> m_preview;
    std::unique_ptr<TQuillReports> m_reports;
};
