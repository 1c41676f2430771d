#pragma once
// A bar kept as bytes, for a sheet that holds a bar for every row of a long
// list only to draw it now and then: a bar object takes about three times
// the room. Copies share the bytes, and nothing changes them: a bar made of
// them and changed leaves the packed bar as it was.

#include <QByteArray>

#include <memory>

class CVes_BarCore;

class PackedBar {
public:
    // No bar: unpack makes an empty one.
    PackedBar() = default;
    // The bar's shape and figures, without its number and remark (the
    // sheets that keep packed bars show those as texts of their own).
    explicit PackedBar(const CVes_BarCore& bar);

    bool isNull() const { return m_bytes.isEmpty(); }
    // A bar as the one packed was, but for its number and remark.
    std::unique_ptr<CVes_BarCore> unpack() const;

private:
    QByteArray m_bytes;
};
