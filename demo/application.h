// The application object of the Demo and designer programs: every exception that no handler
// caught reaches AppException, which shows its message; the program goes on. Both programs carry
// the application name "QuillReports" and show their texts in the English translation
// (QuillTranslation).
#pragma once

#include <QApplication>

#include <exception>

class DemoApplication : public QApplication {
public:
    DemoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
    // Shows the exception's message in a message box.
    static void AppException(const std::exception &error);
};
