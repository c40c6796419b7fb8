#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The largest photo the boat register sends without trying to shrink it first.
inline constexpr qsizetype kFotoMaxBytes = 512000;

// Re-encodes a photo as JPEG at a quality: bytes, none when the encoder gives no result, or throws when the
// photo cannot be re-encoded at all.
using FotoEncoder = std::function<std::optional<QByteArray>(const QByteArray& original, int quality)>;

// The platform's re-encoder (Qt's JPEG writer). Throws when the bytes are not a picture it can read.
std::optional<QByteArray> encodeJpeg(const QByteArray& original, int quality);

// The first re-encoding from quality 85 down to 25 that fits the limit; else the original when it fits;
// else throws.
QByteArray compressFoto(const QByteArray& original, const FotoEncoder& encoder = encodeJpeg);

// The bytes the photo upload sends: the compressed photo, or the file unchanged whenever compressing fails.
// A file that cannot be read throws.
QByteArray prepareFotoBytes(const QString& path, const FotoEncoder& encoder = encodeJpeg);
