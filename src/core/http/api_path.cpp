#include "core/http/api_path.h"

#include <QUrl>

ApiPath& ApiPath::id(const QString& segment) {
    if (!m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    // "." and ".." are unreserved, so percent-encoding leaves them, and the URL layer would resolve them even
    // encoded ("/viagens/.." going out as the version root). They stay dot segments here, encoded, so the
    // HTTP client refuses the request before anything is sent.
    if (encoded == QLatin1String(".") || encoded == QLatin1String(".."))
        encoded.replace(QLatin1Char('.'), QLatin1String("%2E"));
    m_path += encoded;
    return *this;
}

ApiPath& ApiPath::then(const QString& fixed) {
    if (!fixed.isEmpty() && !fixed.startsWith(QLatin1Char('/')) && !m_path.endsWith(QLatin1Char('/')))
        m_path += QLatin1Char('/');
    m_path += fixed;
    return *this;
}
