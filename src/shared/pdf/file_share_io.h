#pragma once

#include "shared/pdf/document_io.h"

// Writes the bytes, readable by the user alone, to the temporary directory under the (made safe) file name,
// replacing an earlier copy, and hands that file to the share sheet. Every failure reaches the caller.
QCoro::Task<void> shareOrDownloadBytes(QByteArray bytes, QString fileName, QString mediaType, QString subject,
                                       DocumentServices io = DocumentServices::system());
