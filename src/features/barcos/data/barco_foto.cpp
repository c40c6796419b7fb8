/*
 * Shrinks a picked photo for upload: the file is read, re-encoded at falling JPEG qualities until
 * it fits, and returned unchanged when that fails. The encoder is a parameter, so the quality
 * search does not depend on Qt's codec.
 */
#include "features/barcos/data/barco_foto.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <stdexcept>

std::optional<QByteArray> encodeJpeg(const QByteArray& original, int quality) {
    QBuffer in;
    in.setData(original);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in);
    // Photos from phones carry their rotation in EXIF; re-encoding drops the tag, so apply it first.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error("photo cannot be decoded: " + reader.errorString().toStdString());
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // A failed write gives none, which lets compressFoto try the next quality; the throw above for
    // undecodable bytes ends its search at once.
    if (!image.save(&buffer, "JPEG", quality))
        return std::nullopt;
    return out;
}

QByteArray compressFoto(const QByteArray& original, const FotoEncoder& encoder) {
    // With results of 700000 bytes at 85 and 480000 at 75, the one at 75 is returned and lower
    // qualities are not tried.
    for (int quality : {85, 75, 65, 55, 45, 35, 25}) {
        const std::optional<QByteArray> encoded = encoder(original, quality);
        if (encoded && encoded->size() <= kFotoMaxBytes)
            return *encoded;
    }
    if (original.size() <= kFotoMaxBytes)
        return original;
    throw std::runtime_error("photo does not fit the upload limit");
}

QByteArray prepareFotoBytes(const QString& path, const FotoEncoder& encoder) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read photo file: " + file.errorString().toStdString());
    // Opening and reading stay outside the try, so a file that cannot be opened throws to the
    // caller.
    const QByteArray original = file.readAll();
    try {
        return compressFoto(original, encoder);
    } catch (...) {
        // Any failure to shrink sends the photo as it was read, whatever its size.
        return original;
    }
}
