#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace testsupport {

// A program of the build, by its path from the test program's folder (quillmar_uses_program): the path
// is the same in every checkout, so the test's object is too.
inline QString builtProgram(const char* pathFromTestFolder) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(pathFromTestFolder));
}

} // namespace testsupport
