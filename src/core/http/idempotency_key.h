#pragma once

#include <QString>

// A new random version-4 UUID, lower case, without braces; callers send it as "Idempotency-Key" so the
// service recognises a repeated submission of the same write.
QString generateIdempotencyKey();
