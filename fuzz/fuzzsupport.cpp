/*
 * Shared helpers for the fuzz targets. prepare points RODO_HOME at a temporary folder, and
 * prepareWithFonts also starts an offscreen GUI application so text can be drawn. The measuring
 * and drawing helpers push a bar, shape or table through its length rules and paging onto a
 * recording device, discarding every result. load and checkSavedReopens read a table from bytes,
 * or check that what it saves reopens and saves the same bytes.
 */
#include "fuzz/fuzzsupport.h"

#include "core/model/barcore.h"
#include "core/model/modelrecord.h"
#include "platform/archive.h"
#include "platform/recordingdc.h"
#include "platform/savefile.h"
#include "tables/framework/tablebase.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// The leak check at the end of a run leaves alone what the suppression file
// names in libraries that are not ours (the font configuration that the
// targets drawing text load). Options in the environment come on top.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" RODO_SANITIZER_SUPPRESSIONS "/lsan.supp:print_suppressions=0";
}

namespace fuzz {

void prepare()
{
    // Static, so one folder is made and lasts the whole run; every call sets RODO_HOME to the same
    // path.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/rodo-fuzz-XXXXXX"));
    qputenv("RODO_HOME", home.path().toUtf8());
}

void prepareWithFonts(int* argc, char*** argv)
{
    prepare();
    // Must be set before the application is created; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never deleted, so the application outlives every input.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    (void)application;
}

void measureBar(CVes_BarCore& bar)
{
    std::vector<float> lengths;
    std::vector<int> counts;
    // Each length call runs for selections 0 and 1; only the calls matter, not their results.
    for (unsigned int sel : {0u, 1u}) {
        bar.calculateLength(sel);
        bar.calculateGroupLength(lengths, counts, sel);
        bar.getLength(sel);
    }
    bar.getZheshu();
    bar.calMidConnectNum();
    for (const auto& variable : bar.getVarArray())
        variable->valueText();
}

void drawShape(CVes_ModelRecord& record)
{
    platform::RecordingDc dc;
    const platform::Rect thumbnail(0, 0, 160, 40);
    record.Draw(&dc, 0x808080, 0x0000FF, 0, 0, 0, 0, &thumbnail, 1, 1, -1.0);
    record.Draw(&dc, 0x808080, 0x0000FF, 0, 0, 0, 0, nullptr, 1, 1, 1.0);
    record.Draw2(0, &dc, 10, 10, CVes_ShapeModel::kMirrorLeftRight, &thumbnail, 1, 0, 1.0);
}

void drawReference(CVes_ReferenceBase& reference)
{
    platform::RecordingDc dc;
    const platform::Rect cell(100, 100, 500, 160);
    reference.Draw(&dc, 0x808080, 0x0000FF, 0, 100, 100, 0, &cell, 1, 1.0);
}

namespace {

void drawOn(CVes_TableBase& table, bool printing)
{
    platform::RecordingDc::Device device;
    device.printing = printing;
    platform::RecordingDc dc(device);
    table.Draw(&dc, platform::Rect(0, 0, 1024, 768));
}

} // namespace

void drawPages(CVes_TableBase& table)
{
    // Moves to the first, last, previous, next and first page, drawing on screen and printing
    // devices between moves.
    table.firstPage();
    drawOn(table, false);
    table.endPage();
    drawOn(table, true);
    table.PrevPage();
    table.nextPage();
    table.setPageTo(0, 0);
    drawOn(table, false);
    drawOn(table, true);
}

bool load(CVes_TableBase& table, const QByteArray& bytes)
{
    // Reading into a fresh table keeps a failed read from touching `table`; only a whole read is
    // handed over.
    std::unique_ptr<CVes_TableBase> fresh = table.createEmpty();
    try {
        platform::Archive ar(bytes);
        fresh->Serialize(ar);
    } catch (const platform::ArchiveError&) {
        return false;
    } catch (const platform::SchemaError&) {
        return false;
    }
    table.takeOver(*fresh);
    return true;
}

void checkSavedReopens(CVes_TableBase& table)
{
    QByteArray saved;
    try {
        platform::Archive out;
        table.Serialize(out);
        saved = out.data();
    } catch (const platform::TextEncodingError&) {
        return;
    }
    std::unique_ptr<CVes_TableBase> reopened = table.createEmpty();
    try {
        platform::Archive in(saved);
        reopened->Serialize(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "what was saved is refused: %s\n", e.what());
        std::abort();
    }
    platform::Archive again;
    reopened->Serialize(again);
    // Saving the reopened table must give the very bytes first saved.
    FUZZ_CHECK(again.data() == saved);
}

QString writeScratchFile(const char* name, const QByteArray& bytes)
{
    const QString path = QDir(qEnvironmentVariable("RODO_HOME")).filePath(QString::fromLatin1(name));
    FUZZ_CHECK(platform::saveFile(path, bytes));
    return path;
}

} // namespace fuzz
