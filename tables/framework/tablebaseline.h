#pragma once
// The base of every row of every sheet. The table model pages, skips, locks,
// sorts and deletes rows only through this class; each sheet's row adds its
// own fields, its own stream and its own comparisons.

#include "platform/gdi.h"

#include <cstdint>
#include <vector>

class CVes_BarCore;
class SharedRow;

namespace platform { class Archive; }

class CVes_TableBaseLine {
public:
    CVes_TableBaseLine();
    // A copy is a row of its own: it takes a serial of its own.
    CVes_TableBaseLine(const CVes_TableBaseLine& other);
    // Takes the other row's printed rows as setRows does.
    CVes_TableBaseLine& operator=(const CVes_TableBaseLine& other);
    virtual ~CVes_TableBaseLine();

    // The base row stores nothing; every derived row writes its own fields.
    virtual void Serialize(platform::Archive& ar);
    // Printed table rows the row takes on a page.
    virtual int getRows() const { return m_rows; }
    virtual int getLock() const { return m_lock; }
    virtual void setShow(int show) { m_show = show; }
    virtual bool isGreat(const CVes_TableBaseLine& other);
    // Nonzero for an empty filler row.
    virtual int isNull() { return m_null; }
    virtual void setNull(int empty) { m_null = empty; }
    // A base row equals every row.
    virtual bool operator==(const CVes_TableBaseLine& other);
    // The sort order of the table: this row goes before `other` when true.
    // The base answers true for every pair, so only derived rows give an order.
    virtual bool lessthan(CVes_TableBaseLine* const& other) const;
    // Nonzero when the row carries a bar record.
    virtual int isSteelLine() { return 0; }
    // The row's bar record, or null; callers test for null first.
    virtual CVes_BarCore* getSteel() { return nullptr; }

    unsigned int getType() const { return m_type; }
    void setType(unsigned int kind) { m_type = kind; }
    int getShow() const { return m_show; }
    platform::COLORREF getTextColor() const { return m_textColor; }
    void setTextColor(platform::COLORREF colour) { m_textColor = colour; }
    void setLock(int lock) { m_lock = lock; }
    void setRows(int rows);

    // The rows a sheet's pages are laid out from: a row laid out by a page
    // index (PageIndex) carries its number, and a change of the printed rows
    // it takes, or its end while the index may still count it, is noted for
    // that index on the thread that makes it, so that the index lays out
    // again only where rows changed in their places.
    struct HeightNote {
        std::uint32_t index;
        const CVes_TableBaseLine* row;
    };
    // Where the notes of this thread stand: what the notes made later are
    // counted from.
    struct HeightNotesAt {
        const void* thread = nullptr;
        std::uint64_t count = 0;
    };
    static HeightNotesAt heightNotesNow();
    // The rows of index `index` whose height changed on this thread since
    // `at`, into `rows` (a row may come more than once); false when they are
    // not all known (`at` is another thread's, or more changed than the
    // notes keep).
    static bool heightChangesSince(HeightNotesAt at, std::uint32_t index,
                                   std::vector<const CVes_TableBaseLine*>& rows);

    // The row's identity: a number no other row takes, before or after, on
    // any thread. Its address is no identity: a row made after this one ends
    // may take it. Assignment keeps the row's serial.
    std::uint64_t serial() const { return m_serial; }
    // The serial the next row made takes: every row made before now has a
    // smaller one.
    static std::uint64_t nextSerial();
    // The addresses of the rows made since `from` (a nextSerial()), into
    // `rows` (some of them may have ended since: an address to compare, not
    // to read); false when they are not all known (more were made than the
    // program keeps).
    static bool madeSince(std::uint64_t from, std::vector<const CVes_TableBaseLine*>& rows);

    unsigned int m_type = 0;              // the row kind within its sheet
    int m_null = 0;                       // nonzero: an empty filler row
    int m_show = 1;
    platform::COLORREF m_textColor = 0;   // black
    int m_lock = 0;                       // batch edits and deletions leave a locked row alone

    // The undo snapshots' state of this row while it is unchanged since they
    // took it (sharedrows.h). It belongs to the row object: a copy of the
    // row starts without one.
    class SharedLink {
    public:
        SharedLink() = default;
        SharedLink(const SharedLink&) {}
        SharedLink& operator=(const SharedLink&) { return *this; }
        SharedRow* state = nullptr;
    };
    SharedLink m_shared;

    // The page index that laid the row out last (0: none). A copy of the
    // row starts without one; a row its table drops (disposeLine) has none.
    class PagedBy {
    public:
        PagedBy() = default;
        PagedBy(const PagedBy&) {}
        PagedBy& operator=(const PagedBy&) { return *this; }
        std::uint32_t index = 0;
    };
    PagedBy m_pagedBy;

private:
    // Takes the row's serial.
    void noteMade();

    int m_rows = 1;                       // changed only through setRows
    std::uint64_t m_serial = 0;
};
