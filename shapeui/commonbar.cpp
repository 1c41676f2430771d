/*
 * Reads and writes the two kinds of files behind the common-bar choosers: list files of shape
 * keys, and XML category files that pair captions with list file names. List files go through
 * listFilePath, which refuses names that would leave the data folder, and are decoded or encoded
 * as GBK text, one key a line. writeListFile answers a FileResult that reportUnwrittenList turns
 * into a warning. CommonBarCategories keeps captions and file names as two parallel lists, and
 * readFile remembers a damaged file so that writeFile has it kept aside before replacing it.
 */
#include "shapeui/commonbar.h"

#include "core/geometry/datafolder.h"
#include "core/geometry/xmldocument.h"
#include "platform/datafile.h"
#include "platform/gbk.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <climits>

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
// readFile treats a file without this root element as damaged, and writeFile writes it as the
// single top element.
const QString kRootName = QStringLiteral("STEELCHANGYONG");

// atoi without its undefined overflow: values beyond int saturate.
int leadingInt(QStringView text)
{
    // Skips the same leading blanks as isspace in the C locale: the space, and tab through
    // carriage return.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Checking after each digit keeps value well inside long long. Example: "3000000000"
        // passes INT_MAX at its tenth digit and gives INT_MAX. "-2147483648" also passes INT_MAX
        // and gives INT_MIN, which is its true value.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

} // namespace

CSteelRecordId parseKeyText(const QString& line)
{
    const qsizetype dash = line.indexOf(u'-');
    // dash is -1 when there is no '-' and 0 when the line starts with one. Example: "7-" still
    // gives (7, 0), since an empty right side reads as 0.
    if (dash <= 0)
        return CSteelRecordId::Null();
    const QStringView view(line);
    return {leadingInt(view.left(dash)), leadingInt(view.mid(dash + 1))};
}

QString categoryFilePath(int libKind)
{
    // Any kind other than kStartLibKind, an unknown one included, gives steelLib.xml.
    return GetRODOFilePath()
           + (libKind == kStartLibKind ? QStringLiteral("startLib.xml") : QStringLiteral("steelLib.xml"));
}

bool isListFileName(const QString& fileName)
{
    return !fileName.isEmpty() && !fileName.contains(u'/') && !fileName.contains(u'\\')
           && fileName != u"." && fileName != u"..";
}

QString listFilePath(const QString& fileName)
{
    // The empty text is the refusal that readListFile, writeListFile and reportUnwrittenList all
    // test for.
    return isListFileName(fileName) ? GetRODOFilePath() + fileName : QString();
}

std::vector<CSteelRecordId> readListFile(const QString& fileName)
{
    const QString path = listFilePath(fileName);
    if (path.isEmpty())
        return {};
    platform::WaitCursor wait;
    if (!QFileInfo::exists(path)) {
        // A list that cannot be made now says why when it is first written.
        (void)platform::saveFile(path, QByteArray());
        return {};
    }
    QByteArray bytes;
    if (!platform::readFile(path, &bytes))
        return {};
    std::vector<CSteelRecordId> keys;
    // line is taken by value, so chopping its CR leaves bytes untouched. The empty piece after a
    // final LF is skipped below.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            keys.push_back(parseKeyText(platform::gbk::decode(line)));
    }
    return keys;
}

platform::FileResult writeListFile(const QString& fileName, const std::vector<CSteelRecordId>& keys, int limit)
{
    const QString path = listFilePath(fileName);
    if (path.isEmpty())
        return platform::FileResult::failed(QStringLiteral("“%1”不是常用钢筋列表的文件名。").arg(fileName));
    platform::WaitCursor wait;
    QByteArray bytes;
    int written = 0;
    for (const CSteelRecordId& key : keys) {
        // The limit is tested before the null test, so null keys do not count. With limit 12 and
        // fifteen keys, two of them null, the first twelve non-null keys are written.
        if (limit >= 0 && written >= limit)
            break;
        if (key.isNull())
            continue;
        bytes += platform::gbk::encode(key.ToString()) + "\r\n";
        ++written;
    }
    return platform::saveFile(path, bytes);
}

void reportUnwrittenList(const QString& fileName, const platform::FileResult& written)
{
    if (written)
        return;
    const QString path = listFilePath(fileName);
    // A refused name has no path, so the message shows the name as it was given.
    platform::showMessage(QStringLiteral("常用钢筋列表未能保存：\n%1\n%2")
                              .arg(QDir::toNativeSeparators(path.isEmpty() ? fileName : path), written.error()),
                          platform::MessageIcon::Warning);
}

void CommonBarCategories::clear()
{
    m_names.clear();
    m_files.clear();
}

void CommonBarCategories::append(const QString& name, const QString& file)
{
    m_names.append(name);
    m_files.append(file);
}

bool CommonBarCategories::rename(int index, const QString& name)
{
    if (index < 0 || index >= m_names.size())
        return false;
    m_names[index] = name;
    return true;
}

bool CommonBarCategories::readCategoryFile(int libKind)
{
    return readFile(categoryFilePath(libKind));
}

bool CommonBarCategories::readFile(const QString& path)
{
    // Both lists and the damage mark are reset first. A failed read therefore leaves no
    // categories, and isPaired() answers true, so a missing file reads as an empty, valid set.
    clear();
    m_unreadable.clear();
    CXmlDocument doc;
    if (!doc.loadFile(path) || !doc.isWellFormed() || !doc.findElement(kRootName)) {
        // Only an existing, non-empty file is marked; an absent or empty one is simply written
        // over later.
        if (const QFileInfo info(path); info.isFile() && info.size() > 0)
            m_unreadable = info.absoluteFilePath();
        return isPaired();
    }
    doc.intoElement();
    while (doc.findElement()) {
        // NAME and FILE are appended independently. An entry lacking one of them shifts the
        // pairing and makes isPaired() false, which stops writeFile.
        if (const auto name = childElementText(doc, QStringLiteral("NAME")))
            m_names.append(*name);
        if (const auto file = childElementText(doc, QStringLiteral("FILE")))
            m_files.append(*file);
    }
    doc.outOfElement();
    return isPaired();
}

bool CommonBarCategories::writeCategoryFile(int libKind) const
{
    return writeFile(categoryFilePath(libKind));
}

bool CommonBarCategories::writeFile(const QString& path) const
{
    if (!isPaired())
        return false;
    // The copy is made only when this write targets the damaged file itself, compared by absolute
    // path. m_unreadable is mutable so that this const method can clear it, and later writes then
    // go ahead directly.
    if (!m_unreadable.isEmpty() && QFileInfo(path).absoluteFilePath() == m_unreadable) {
        if (!platform::keepUnreadableBeforeWriting(path, QStringLiteral("常用分类文件")))
            return false;
        m_unreadable.clear();
    }
    CXmlDocument doc;
    doc.setDocument(kDeclaration);
    doc.addElement(kRootName);
    doc.intoElement();
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        doc.addElement(QStringLiteral("LIB"));
        // The caption goes both into a NAME attribute and into a NAME child; readFile reads only
        // the children.
        doc.setAttributeAt(doc.getCurrentPosition(), QStringLiteral("NAME"), m_names[i]);
        doc.intoElement();
        doc.addElement(QStringLiteral("NAME"), m_names[i]);
        doc.addElement(QStringLiteral("FILE"), m_files[i]);
        doc.outOfElement();
    }
    doc.outOfElement();
    return doc.saveFile(path);
}
