// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quillane::browser {

// True when the browser must not follow the address but open it as a harmony file: its last
// three characters are ".hm", exactly (".HM" is an ordinary page).
bool IsHarmonyLink(const QString& address);

// The relative path a harmony link names: the characters after the last "hmopen", or, when
// the address holds no "hmopen", everything from its sixth character on (after "file:").
QString RelativeHarmonyPath(const QString& address);

// What to do with a harmony link.
struct HarmonyLinkTarget {
    enum class Kind { Open, Refused };
    Kind kind = Kind::Refused;
    QString path;     // Open: the full path of the harmony file inside the application folder
    QString message;  // Refused: the reason, in the program's Japanese
};

// Resolves a harmony link against the application folder (with its trailing "/"). The
// relative path (percent escapes decoded, "\" read as "/") is joined to the folder; the link
// is refused when the result, after resolving "..", "." and symbolic links, lies outside the
// folder, and when a link without "hmopen" names an address on the network (nothing is
// fetched). A file that does not exist is not refused here: loading reports it.
HarmonyLinkTarget ResolveHarmonyLink(const QString& address, const QString& appFolder);

}  // namespace quillane::browser
