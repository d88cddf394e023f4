#include "core/text_file.h"

#include <QFile>
#include <QFileInfo>

#include "core/cp932.h"

namespace quillane::core {

TextFileResult ReadCp932TextFile(const QString& path) {
    TextFileResult result;
    QFileInfo info(path);
    result.exists = info.exists() && info.isFile();
    if (!result.exists) {
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    result.readable = true;
    result.text = DecodeCp932(file.readAll());
    return result;
}

}  // namespace quillane::core
