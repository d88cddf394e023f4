// SPDX-License-Identifier: GPL-3.0-or-later
#include "handout_command.h"

#include "data_files.h"
#include "render/handout.h"
#include "render/score_glyphs.h"

namespace quillane::cli {

namespace {

// Builds a failed result with nothing in the first text part and the message in the last, prefixed
// "quillane-cli: " and ended by a newline, so every refusal of this command reads the same.
CommandOutput Fail(int status, const QString& text) {
    return {status, {}, (QStringLiteral("quillane-cli: ") + text + QStringLiteral("\n")).toUtf8()};
}

}  // namespace

// The exit statuses listed here are the ones RunHandout returns: 2 for data files or the font, 3
// for a refused harmony file, 1 when preparing or writing the sheets fails.
QString HandoutUsage() {
    return QStringLiteral(
        "Usage: quillane-cli handout EX.hm... -o SHEET.pdf [--answers] [--seed N]\n"
        "                            [--staff-size small|medium|large] [--name-line]\n"
        "\n"
        "Writes the exercises as a handout on A4 sheets: per exercise its code, title (text,\n"
        "key and metre) and the given line on empty staves with bar numbers, as many to a sheet\n"
        "as fit at the staff size (medium unless told), never one cut across two sheets.\n"
        "  --answers     one correct answer per exercise, drawn at random\n"
        "  --seed N      the same N draws the same answers\n"
        "  --name-line   \"氏名＿＿＿＿ 日付＿＿＿＿\" at the top of every sheet\n"
        "Exit status: 0 written, 1 no answer or not written, 2 bad arguments, 3 a harmony file\n"
        "was refused. Nothing is written unless every exercise could be used.\n");
}

// Walks the arguments once. An option that takes a value consumes the next word, and the options
// may come in any order. For example, "a.hm b.hm -o s.pdf --seed 7" gives the files a.hm then
// b.hm, the output s.pdf and the seed 7.
bool ParseHandoutArguments(const QStringList& args, HandoutCommandOptions& options,
                           QString& error) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that needs a value but stands last fails every value branch and ends in the
        // "unexpected argument" branch below.
        const bool hasValue = i + 1 < args.size();
        // Only the first -o is taken. A second one finds the output already set and is refused as
        // unexpected.
        if (a == QStringLiteral("-o") && hasValue && options.output.isEmpty()) {
            options.output = args[++i];
        } else if (a == QStringLiteral("--answers")) {
            options.handout.answers = true;
        } else if (a == QStringLiteral("--name-line")) {
            options.handout.nameLine = true;
        } else if (a == QStringLiteral("--seed") && hasValue) {
            bool ok = false;
            // Text that is not an unsigned whole number fitting 64 bits (a sign, letters, too many
            // digits) leaves ok false.
            const qulonglong seed = args[++i].toULongLong(&ok);
            if (!ok) {
                error = QStringLiteral("--seed needs a whole number, not \"%1\"").arg(args[i]);
                return false;
            }
            options.handout.seed = seed;
        } else if (a == QStringLiteral("--staff-size") && hasValue) {
            // Gives no value for any name other than small, medium or large.
            const auto size = print::StaffSizeNamed(args[++i]);
            if (!size) {
                error = QStringLiteral("--staff-size is small, medium or large, not \"%1\"")
                            .arg(args[i]);
                return false;
            }
            options.handout.staffSize = *size;
        } else if (!a.startsWith(u'-')) {
            options.files << a;
        } else {
            error = QStringLiteral("unexpected argument \"%1\"").arg(a);
            return false;
        }
    }
    // Checked after the loop, so a missing file or -o is reported only once every argument has
    // been read.
    if (options.files.isEmpty() || options.output.isEmpty()) {
        error = QStringLiteral("EX.hm and -o SHEET.pdf are required");
        return false;
    }
    return true;
}

// The steps run in a fixed order: data files, harmony sources, music font, preparation, PDF. Each
// step returns at once on failure, so no sheet is written unless every exercise loaded and could
// be prepared.
CommandOutput RunHandout(const HandoutCommandOptions& options, const QString& appFolder) {
    DataFiles data;
    if (const auto loaded = data.Load(appFolder); !loaded) {
        return Fail(kExitUsage, loaded.error());
    }
    score::LoadContext context;
    // The context points into `data`, which lives until this function returns, past every use of
    // the sources.
    context.messages = &data.messages;
    context.chordDefinitionCount = data.catalogue.Count();
    const auto sources = render::LoadHandoutSources(options.files, context);
    if (!sources) {
        return Fail(kExitRefused, sources.error());
    }
    // An empty string means the font file could not be loaded. That counts as missing data, status
    // 2.
    const QString music = render::LoadMusicFont(appFolder + QStringLiteral("bravura.otf"));
    if (music.isEmpty()) {
        return Fail(kExitUsage, QStringLiteral("the music font bravura.otf is missing"));
    }
    // With --answers this is where an answer is drawn, so an exercise without one fails here with
    // status 1.
    const auto entries = render::PrepareHandout(*sources, options.handout, data.catalogue, music);
    if (!entries) {
        return Fail(kExitRunFailure, entries.error());
    }
    const auto written = render::WriteHandoutPdf(options.output, *entries, options.handout);
    if (!written) {
        return Fail(kExitRunFailure, options.output + QStringLiteral(": ") + written.error());
    }
    // On success nothing is printed.
    return {};
}

// Bad arguments never reach RunHandout. RefuseArguments gets the usage function so it can show the
// help with the reason.
int RunHandoutCommand(const QStringList& arguments) {
    HandoutCommandOptions options;
    QString error;
    if (!ParseHandoutArguments(arguments, options, error)) {
        return RefuseArguments(error, HandoutUsage);
    }
    return Emit(RunHandout(options, AppFolder()));
}

}  // namespace quillane::cli
