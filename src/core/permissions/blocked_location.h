#pragma once

#include <QString>

// "/sem-permissao?from=" followed by the refused location (path and query) encoded as one URI component,
// so the whole location survives as one query value.
QString blockedLocation(const QString& location);
