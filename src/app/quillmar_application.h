#pragma once

#include <QApplication>

// The application object. Its `notify` is the framework error hook: an exception thrown by an
// event handler or a slot is logged and captured instead of tearing the process down.
class QuillmarApplication : public QApplication {
    Q_OBJECT
public:
    QuillmarApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
