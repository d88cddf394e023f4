// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver_args.h"

namespace quillane::cli {

// Every word starting with '-' and longer than one character is an option that takes the next word
// as its value. Any other word, "-" alone included, is a file. An option outside `allowed`, or one
// standing last, stops parsing with `error` set. A repeated option keeps its last value.
SolverArgs ParseSolverArgs(const QStringList& args, const QStringList& allowed) {
    SolverArgs out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(u'-') && a.size() > 1) {
            if (!allowed.contains(a) || i + 1 >= args.size()) {
                out.error = QStringLiteral("unknown option or missing value: %1").arg(a);
                return out;
            }
            const QString value = args[++i];
            if (a == QStringLiteral("--catalogue")) {
                out.catalogue = value;
            } else if (a == QStringLiteral("-o")) {
                out.output = value;
            } else if (a == QStringLiteral("--limit")) {
                out.limit = value;
            } else if (a == QStringLiteral("-n")) {
                out.count = value;
            } else if (a == QStringLiteral("--seed")) {
                out.seed = value;
            }
        } else {
            out.files << a;
        }
    }
    return out;
}

}  // namespace quillane::cli
