/*
 * Converts the record to and from its 500 bytes through one table of offsets, so reading and
 * writing share the same layout.
 */
#include "core/profile_record.h"

#include <algorithm>
#include <string_view>

namespace {

// Reads or writes every field at its byte offset; the one-byte separators
// between them are left as they are (blanks when written).
template <class F> void ForEachField(F&& f, ProfileRecord& r)
{
    // Each offset is the previous one plus that field's width and one separator: 0 + 20 + 1 = 21.
    // The last field ends at byte 498.
    f(r.TestedBy, 0);
    f(r.TestDate, 21);
    f(r.GridNote, 30);
    f(r.Manufacturer, 36);
    f(r.Model, 57);
    f(r.Nozzle, 63);
    f(r.Pressure, 84);
    f(r.HeaderText3, 94);
    f(r.FlowRate, 99);
    f(r.SpacingCode, 107);
    f(r.ThrowRadius, 110);
    f(r.Arc, 115);
    f(r.HeaderText4, 120);
    f(r.HeaderText5, 125);
    f(r.HeaderText1, 130);
    f(r.TestMinutes, 141);
    f(r.HeaderText2, 146);
    f(r.ProfileType, 187);
    f(r.PointCount, 190);
    f(r.RadialValues, 194);
}

} // namespace

ProfileRecord ProfileRecord::FromBytes(const Bytes& bytes)
{
    ProfileRecord r;
    ForEachField(
        [&](auto& field, std::size_t offset) { field = std::string_view(bytes.data() + offset, field.Width()); }, r);
    return r;
}

ProfileRecord::Bytes ProfileRecord::ToBytes() const
{
    Bytes bytes;
    // Blanks first, since the fields never cover the separators or byte 499.
    bytes.fill(' ');
    // The shared walk takes a non-const record, so a const one is copied.
    ProfileRecord copy = *this;
    ForEachField(
        [&](auto& field, std::size_t offset) {
            std::copy(field.data(), field.data() + field.Width(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        },
        copy);
    return bytes;
}
