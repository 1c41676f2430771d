/*
 * Loads XML text from a string or file and reads it through a flat table of element positions,
 * m_aPos, whose entry 0 is a sentinel whose firstChild is the top-level element. A cursor of
 * parent, current and child indices walks that table: findElement moves among the current
 * element's siblings, findChildElement moves among its children, and intoElement and outOfElement
 * shift the triple one level down or up. Tag names, attribute values and text are not stored; each
 * call reads them again from m_strDoc using the offsets in the table. setDocument, loadFile and
 * saveFile clear and refill m_strResult, a log of self-closing event tags capped at
 * kMaxResultLength characters.
 */
#include "core/geometry/xmldocument.h"

#include "core/geometry/xmldocumenttokens.h"
#include "platform/savefile.h"

#include <QFileInfo>

namespace {

// The result log keeps the events that fit in this many characters.
constexpr int kMaxResultLength = 999;

// Cuts a message at its first line break, so "a\r\nb" gives "a" and a message with no break is
// returned whole.
QString firstLine(const QString& message)
{
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == u'\r' || message[i] == u'\n')
            return message.left(i);
    }
    return message;
}

// An attribute value of a log event, escaped and cut short enough that any
// single event fits in the log.
QString logValue(const QString& value)
{
    // Whole escape sequences are added or dropped, so the cap never splits an entity such as
    // "&amp;".
    constexpr qsizetype kMaxValueLength = 200;
    QString out;
    for (const QChar c : value) {
        const QString escaped = xml::escapeText(QStringView(&c, 1), true);
        // Stops at the first character whose escape would pass 200, even if a shorter one later
        // would fit.
        if (out.size() + escaped.size() > kMaxValueLength)
            break;
        out += escaped;
    }
    return out;
}

// Where getTagName stops reading a name.
bool endsTagName(QChar c)
{
    switch (c.unicode()) {
    case u'<': case u'>': case u'=': case u'\\': case u'/': case u'?': case u'!':
    case u'"': case u'\'': case u';':
        return true;
    default:
        return xml::isBlank(c);
    }
}

} // namespace

CXmlDocument::CXmlDocument()
{
    // Makes index 0 the sentinel before any navigation call, which indexes m_aPos[0]
    // unconditionally.
    clear();
}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::clear()
{
    // Leaves m_strResult and m_nDocFlags alone, so callers clear the log themselves and flags such
    // as the byte-order bits survive.
    m_strDoc.clear();
    m_aPos.assign(1, ElementPosition{});
    m_iPosParent = m_iPos = m_iPosChild = 0;
    m_nNodeType = 0;
    m_bIllFormed = false;
}

void CXmlDocument::logEvent(const char* name,
                            std::initializer_list<std::pair<const char*, QString>> attributes)
{
    xml::LogEvent event{QString::fromLatin1(name), {}};
    for (const auto& [key, value] : attributes)
        event.attributes.append({QString::fromLatin1(key), value});
    appendEvents({event});
}

void CXmlDocument::appendEvents(const xml::LogEvents& events)
{
    for (const xml::LogEvent& event : events) {
        QString text = u'<' + event.name;
        for (const auto& [key, value] : event.attributes)
            text += u' ' + key + QLatin1String("=\"") + logValue(value) + u'"';
        text += QLatin1String("/>");
        // The first event that would overflow ends the loop, and every later event is dropped even
        // if it is shorter; because values are capped at 200 characters, one event with few
        // attributes still fits into an empty log.
        if (m_strResult.size() + text.size() > kMaxResultLength)
            return;
        m_strResult += text;
    }
}

bool CXmlDocument::setDocument(const QString& text)
{
    // While either file flag is set, the document cannot be replaced or saved.
    if (m_nDocFlags & (kFlagReadFile | kFlagWriteFile))
        return false;
    // The log is cleared before the size check, so a refused text leaves only its truncation_error
    // event.
    m_strResult.clear();
    clear();
    if (text.size() > kMaxTextLength) {
        logEvent("truncation_error", {{"length", QString::number(text.size())}});
        return false;
    }
    // A null string gives an empty document without parsing, while an empty but non-null string is
    // still passed to parse.
    if (text.isNull())
        return true;
    m_strDoc = text;
    parse();
    return true;
}

bool CXmlDocument::loadFile(const QString& path)
{
    if (m_nDocFlags & (kFlagReadFile | kFlagWriteFile))
        return false;
    m_strResult.clear();
    clear();
    const QFileInfo info(path);
    // The size is checked only for a file that exists; a missing file is left to readFile, which
    // reports it as a file_error.
    if (info.exists() && info.size() > kMaxTextLength) {
        logEvent("file_error", {{"msg", QStringLiteral("file too large")}});
        return false;
    }
    QByteArray bytes;
    if (const platform::FileResult read = platform::readFile(path, &bytes); !read) {
        logEvent("file_error", {{"msg", firstLine(read.error())}});
        return false;
    }
    // Decoding events are logged before parse, so they come ahead of anything parse appends.
    xml::DecodedText decoded = xml::decodeDocument(bytes);
    appendEvents(decoded.events);
    // Only the byte-order bits are replaced; every other flag keeps its value.
    m_nDocFlags = (m_nDocFlags & ~xml::kByteOrderFlags) | decoded.flags;
    m_strDoc = std::move(decoded.text);
    parse();
    return true;
}

bool CXmlDocument::saveFile(const QString& path)
{
    if (m_nDocFlags & (kFlagReadFile | kFlagWriteFile))
        return false;
    m_strResult.clear();
    // Encoding works on the current text without clearing it, so a failed save leaves the document
    // as it was.
    const xml::EncodedText encoded = xml::encodeDocument(m_strDoc);
    if (const platform::FileResult saved = platform::saveFile(path, encoded.bytes); !saved) {
        logEvent("file_error", {{"msg", firstLine(saved.error())}});
        return false;
    }
    // Encoding events and the write event are logged only after the bytes are saved; a failed save
    // logs just the error.
    appendEvents(encoded.events);
    logEvent("write", {{"encoding", encoded.encoding},
                       {"length", QString::number(encoded.bytes.size())}});
    m_nDocFlags = (m_nDocFlags & ~xml::kByteOrderFlags) | encoded.flags;
    return true;
}

bool CXmlDocument::isWellFormed() const
{
    // With kFlagWriteFile set, no parsed table is checked.
    if (m_nDocFlags & kFlagWriteFile)
        return true;
    const int root = m_aPos[0].firstChild;
    // Exactly one top-level element is required: a missing root gives 0, and a second top-level
    // element is a nextSibling of the first.
    return !m_bIllFormed && root != 0 && m_aPos[root].nextSibling == 0;
}

int CXmlDocument::getEncodingCodePage(const QString& name)
{
    return xml::encodingCodePage(name);
}

int CXmlDocument::setPosition(int parent, int current, int child)
{
    // Any index outside the table becomes 0, so a stale or negative position clears that part of
    // the cursor.
    const auto valid = [this](int position) { return isElement(position) ? position : 0; };
    m_iPosParent = valid(parent);
    m_iPos = valid(current);
    m_iPosChild = valid(child);
    m_nNodeType = m_iPos ? kNodeElement : 0;
    return m_iPos;
}

bool CXmlDocument::isElement(int position) const
{
    // Position 0 is the sentinel and never counts as an element.
    return position > 0 && position < int(m_aPos.size());
}

bool CXmlDocument::namesEqual(QStringView a, QStringView b) const
{
    return a.compare(b, (m_nDocFlags & kFlagIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive)
        == 0;
}

bool CXmlDocument::findElement(const QString& name)
{
    // A size of 1 means only the sentinel exists, so nothing was parsed.
    if ((m_nDocFlags & kFlagWriteFile) || m_aPos.size() <= 1)
        return false;
    // With no current element the search starts at the parent's first child, which for parent 0 is
    // the root; otherwise it continues after the current element, so repeated calls step through
    // matching siblings.
    const int first = m_iPos ? m_aPos[m_iPos].nextSibling : m_aPos[m_iPosParent].firstChild;
    for (int p = first; p; p = m_aPos[p].nextSibling) {
        // An empty name matches any element.
        if (name.isEmpty() || namesEqual(getTagName(p), name)) {
            m_iPos = p;
            // A new current element has no selected child yet.
            m_iPosChild = 0;
            m_nNodeType = kNodeElement;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::findChildElement(const QString& name)
{
    if (m_nDocFlags & kFlagWriteFile)
        return false;
    // With no current element, the first element at this level is selected before its children are
    // searched.
    if (!m_iPos && !findElement())
        return false;
    // Repeated calls continue after the last child found, in the same way findElement steps
    // through siblings.
    const int first = m_iPosChild ? m_aPos[m_iPosChild].nextSibling : m_aPos[m_iPos].firstChild;
    for (int p = first; p; p = m_aPos[p].nextSibling) {
        if (name.isEmpty() || namesEqual(getTagName(p), name)) {
            m_iPosChild = p;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::intoElement()
{
    if (!m_iPos || m_nNodeType != kNodeElement)
        return false;
    m_iPosParent = m_iPos;
    // With no child selected, the current element becomes 0, so a following findElement starts at
    // the new parent's first child.
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    m_nNodeType = m_iPos ? kNodeElement : 0;
    return true;
}

bool CXmlDocument::outOfElement()
{
    if (!m_iPosParent)
        return false;
    // The element being left becomes the selected child, so findChildElement continues after it.
    m_iPosChild = m_iPos;
    m_iPos = m_iPosParent;
    m_iPosParent = m_aPos[m_iPos].parent;
    m_nNodeType = kNodeElement;
    return true;
}

QString CXmlDocument::getTagName(int position) const
{
    if (!isElement(position))
        return {};
    const ElementPosition& e = m_aPos[position];
    const int tagEnd = e.start + e.startTagLength;
    int i = e.start + 1;
    // Blanks after "<" are skipped; the name then runs until a blank or one of the characters in
    // endsTagName.
    while (i < tagEnd && xml::isBlank(m_strDoc[i]))
        ++i;
    int j = i;
    while (j < tagEnd && !endsTagName(m_strDoc[j]))
        ++j;
    return m_strDoc.mid(i, j - i);
}

int CXmlDocument::nameEnd(int position) const
{
    const ElementPosition& e = m_aPos[position];
    // tagEnd is the index of the closing ">", which the scan never reaches.
    const int tagEnd = e.start + e.startTagLength - 1;
    int i = e.start + 1;
    // Unlike getTagName, leading blanks are not skipped, and the scan stops only at a blank, "/"
    // or ">".
    while (i < tagEnd && !xml::isBlank(m_strDoc[i]) && m_strDoc[i] != u'/' && m_strDoc[i] != u'>')
        ++i;
    return i;
}

std::vector<CXmlDocument::Attribute> CXmlDocument::attributesOf(int position) const
{
    std::vector<Attribute> attributes;
    const ElementPosition& e = m_aPos[position];
    const int tagEnd = e.start + e.startTagLength - 1; // the ">"
    const auto at = [this](int i) { return m_strDoc[i]; };
    const auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    // Steps over a word up to `stops`; a quoted part is taken whole, the way
    // the tokenizer found the end of the tag.
    const auto word = [&](int i, auto stops) {
        while (i < tagEnd && !stops(at(i))) {
            if (isQuote(at(i))) {
                const int close = int(m_strDoc.indexOf(at(i), i + 1));
                // An unclosed quote, or one closed only after ">", makes the word run to the end
                // of the tag.
                i = close < 0 || close >= tagEnd ? tagEnd : close + 1;
            } else {
                ++i;
            }
        }
        return i;
    };
    const auto endsName = [](QChar c) { return xml::isBlank(c) || c == u'=' || c == u'/'; };
    // Scanning starts after the tag name.
    int i = nameEnd(position);
    while (i < tagEnd) {
        if (endsName(at(i))) {
            ++i; // blanks, and stray "/" or "=" where a name belongs
            continue;
        }
        Attribute a;
        a.nameStart = i;
        i = word(i, endsName);
        a.nameLength = i - a.nameStart;
        int j = i;
        while (j < tagEnd && xml::isBlank(at(j)))
            ++j;
        // An attribute with no "=" keeps its default valueStart, which getAttributeAt reads as
        // having no value.
        if (j < tagEnd && at(j) == u'=') {
            ++j;
            while (j < tagEnd && xml::isBlank(at(j)))
                ++j;
            a.valueStart = j;
            if (j < tagEnd && isQuote(at(j))) {
                a.quoted = true;
                const int close = int(m_strDoc.indexOf(at(j), j + 1));
                // The value range includes both quotes; for `x="1"` it covers `"1"`, and an
                // unclosed quote runs to ">".
                a.valueEnd = close < 0 || close >= tagEnd ? tagEnd : close + 1;
            } else {
                a.valueEnd = word(j, [](QChar c) { return xml::isBlank(c); });
                // For `<a y=2/>` the unquoted word runs up to ">", taking "2/", and the "/" is
                // then dropped, leaving "2".
                if (a.valueEnd == tagEnd && a.valueEnd > j && at(a.valueEnd - 1) == u'/')
                    --a.valueEnd; // the "/" of "/>"
            }
            // Makes sure the scan moves on past the value.
            i = qMax(a.valueEnd, i + 1);
        }
        attributes.push_back(a);
    }
    return attributes;
}

QString CXmlDocument::getAttributeAt(int position, const QString& name) const
{
    if (!isElement(position))
        return {};
    for (const Attribute& a : attributesOf(position)) {
        // When a name appears more than once, the first occurrence wins.
        if (!namesEqual(QStringView(m_strDoc).mid(a.nameStart, a.nameLength), name))
            continue;
        // A valueless attribute gives the same empty result as an absent one.
        if (a.valueStart < 0)
            return {};
        QStringView value = QStringView(m_strDoc).mid(a.valueStart, a.valueEnd - a.valueStart);
        if (a.quoted) {
            // The closing quote is removed only if it matches the opening one, so an unclosed
            // value keeps all of its text.
            value = value.sliced(1);
            if (!value.isEmpty() && value.back() == m_strDoc[a.valueStart])
                value.chop(1);
        }
        // Entity references are resolved in the value that is returned.
        return xml::resolveReferences(value);
    }
    return {};
}

QString CXmlDocument::getDataAt(int position) const
{
    if (!isElement(position))
        return {};
    const ElementPosition& e = m_aPos[position];
    const int contentEnd = e.end() - e.endTagLength;
    const bool hasChildren = e.firstChild != 0;
    QString data;
    // The content between the child elements, token by token; a view that
    // ends with the segment keeps tokens from running past it.
    const auto appendSegment = [&](int from, int to) {
        // Cutting the view at `to` keeps scanToken from reading into a child element or the end
        // tag.
        const QStringView segment = QStringView(m_strDoc).first(to);
        for (int i = from; i < to;) {
            const xml::Token t = xml::scanToken(segment, i);
            const QStringView raw = segment.mid(t.start, t.length);
            // Only text, whitespace and CDATA tokens are kept; other kinds of token add nothing.
            // Whitespace is kept only when the element has no children, and a CDATA token loses
            // its 9-character "<![CDATA[" and 3-character "]]>", 12 characters in all.
            if (t.type == kNodeText)
                data += xml::resolveReferences(raw);
            else if (t.type == kNodeWhitespace && !hasChildren)
                data += raw;
            else if (t.type == kNodeCData)
                data += raw.mid(9, raw.size() - 12);
            // Advancing by the token length moves on to the next token.
            i += t.length;
        }
    };
    // Content starts after the start tag, and the span [start, end()) of each child is skipped, so
    // only the element's own text is collected.
    int offset = e.start + e.startTagLength;
    for (int child = e.firstChild; child; child = m_aPos[child].nextSibling) {
        appendSegment(offset, m_aPos[child].start);
        offset = m_aPos[child].end();
    }
    if (offset < contentEnd)
        appendSegment(offset, contentEnd);
    return data;
}

std::optional<QString> childElementText(CXmlDocument& doc, const QString& name)
{
    // Clearing the child makes the search begin at the current element's first child instead of
    // after an earlier match.
    doc.setPosition(doc.getParentPosition(), doc.getCurrentPosition(), 0);
    std::optional<QString> text;
    // A missing child gives an empty optional, while a child that is present but empty gives an
    // empty string.
    if (doc.findChildElement(name))
        text = doc.getDataAt(doc.getChildPosition());
    // The child selection is reset again, so the cursor is left as it was apart from any element
    // findChildElement selected when none was current.
    doc.setPosition(doc.getParentPosition(), doc.getCurrentPosition(), 0);
    return text;
}
