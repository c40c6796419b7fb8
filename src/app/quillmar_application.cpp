/*
 * Passes events on to Qt and turns an exception thrown on the way into a call to
 * reportUnexpectedError, with the exception's own text where it has one.
 */
#include "app/quillmar_application.h"

#include "core/reporting/error_reporter.h"

QuillmarApplication::QuillmarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuillmarApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUnexpectedError(QStringLiteral("Erro do framework"), QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnexpectedError(QStringLiteral("Erro do framework"), QStringLiteral("exceção desconhecida"));
    }
    // The event then counts as not handled.
    return false;
}

#include "moc_quillmar_application.cpp"
