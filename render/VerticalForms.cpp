#include "render/VerticalForms.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <hb.h>

namespace {

// HarfBuzz reads the face's tables from the font Qt resolved, one table at a time; each blob
// keeps its copy of the table alive for as long as HarfBuzz holds it.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
    if (tag == 0) return nullptr;  // the whole file: not available, tables only
    char name[5] = {};
    hb_tag_to_string(tag, name);
    const auto* raw = static_cast<const QRawFont*>(userData);
    auto* bytes = new QByteArray(raw->fontTable(name));
    if (bytes->isEmpty()) {
        delete bytes;
        return nullptr;
    }
    return hb_blob_create(bytes->constData(), static_cast<unsigned>(bytes->size()),
                          HB_MEMORY_MODE_READONLY, bytes,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

// The face's name and style, which tell one font file (and face in it) from another.
QString FaceKey(const QRawFont& raw) {
    return raw.familyName() + u'\n' + raw.styleName();
}

}  // namespace

struct VerticalForms::Shaper {
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    hb_feature_t features[2] = {};
    std::unordered_map<uint32_t, uint32_t> glyphs;  // code -> vertical form, 0 for none

    explicit Shaper(const QRawFont& raw) {
        hb_face_t* face = hb_face_create_for_tables(
            ReferenceTable, new QRawFont(raw), [](void* p) { delete static_cast<QRawFont*>(p); });
        font = hb_font_create(face);
        hb_face_destroy(face);  // the font holds its own reference
        buffer = hb_buffer_create();
        hb_feature_from_string("vert", -1, &features[0]);
        hb_feature_from_string("vrt2", -1, &features[1]);
    }

    // Shapes the single character with the vertical features and compares the result with
    // the character's ordinary glyph.
    uint32_t Shape(uint32_t code) {
        hb_codepoint_t nominal = 0;
        if (!hb_font_get_nominal_glyph(font, code, &nominal) || nominal == 0) return 0;
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf32(buffer, &code, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, features, 2);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        if (count != 1 || info[0].codepoint == nominal || info[0].codepoint == 0) return 0;
        return info[0].codepoint;
    }
};

VerticalForms* VerticalForms::ForFont(const QRawFont& raw) {
    // Faces are few (the mapped Japanese faces and a handful of others) and live for the
    // process, like the fonts Qt keeps for them.
    // One table per drawing thread: bands of a picture are drawn at the same time.
    // Every thread's table is also listed for the process, so that it stays reachable after
    // its thread ends.
    thread_local auto* faces = [] {
        static std::mutex lock;
        static auto* all = new std::vector<std::unordered_map<QString, VerticalForms*>*>;
        auto* table = new std::unordered_map<QString, VerticalForms*>;
        std::lock_guard<std::mutex> guard(lock);
        all->push_back(table);
        return table;
    }();
    const QString key = FaceKey(raw);
    auto it = faces->find(key);
    if (it != faces->end()) return it->second;
    Shaper* shaper = raw.isValid() ? new Shaper(raw) : nullptr;
    auto* forms = new VerticalForms(shaper);
    faces->emplace(key, forms);
    return forms;
}

uint32_t VerticalForms::GlyphOf(uint32_t code) {
    if (!shaper_) return 0;
    auto it = shaper_->glyphs.find(code);
    if (it != shaper_->glyphs.end()) return it->second;
    const uint32_t glyph = shaper_->Shape(code);
    shaper_->glyphs.emplace(code, glyph);
    return glyph;
}
