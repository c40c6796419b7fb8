/*
 * Separates the share option from a program's arguments and leaves a null-terminated list of the
 * others.
 */
#include "row_share.h"

#include <QByteArray>
#include <QList>

namespace testsupport {

RowShare takeRowShare(int argc, char** argv) {
    RowShare share;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-group" && i + 1 < argc) {
            const QList<QByteArray> kn = QByteArray(argv[++i]).split('/');
            const int k = kn.size() == 2 ? kn[0].toInt() : 0;
            const int n = kn.size() == 2 ? kn[1].toInt() : 0;
            if (k >= 1 && n >= k) {
                share.group = k;
                share.groups = n;
            }
            continue;
        }
        share.args.push_back(argv[i]);
    }
    share.count = int(share.args.size());
    // Added after the count is taken: "prog -group 2/3 -v" gives group 2 of 3, a count of 2 and
    // three entries.
    share.args.push_back(nullptr);
    return share;
}

} // namespace testsupport
