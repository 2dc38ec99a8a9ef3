/*
 * Checks at compile time that no enumeration repeats a number or a name, and converts between
 * wallpaper items and wall textures by a fixed offset, which holds only while both lists keep the
 * same order without gaps.
 */
#include "foundation/Identifiers.h"

namespace sprout {
namespace {

// Two members sharing a number would make a saved value ambiguous.
template <typename E>
constexpr bool NumbersAreUnique() {
    const auto& m = Members<E>();
    for (size_t i = 0; i < m.size(); ++i)
        for (size_t j = i + 1; j < m.size(); ++j)
            if (m[i].value == m[j].value || m[i].name == m[j].name) return false;
    return true;
}

#define SPROUT_CHECK_UNIQUE(T, LIST) \
    static_assert(NumbersAreUnique<T>(), #T " has two members with one number or name");
SPROUT_ALL_ENUMS(SPROUT_CHECK_UNIQUE)
#undef SPROUT_CHECK_UNIQUE

}  // namespace

std::optional<WallPaper> WallPaperOf(PlaceableObjectID id) {
    // WALLPAPER_CATS gives 9 - 7 = 2, cats; COIN gives -1 and CARPET_PUZZLE gives 4, both outside
    // 0 to 3.
    const int32_t n = ToNumber(id) - ToNumber(PlaceableObjectID::WALLPAPER_NORMAL);
    if (n < 0 || n > ToNumber(WallPaper::clowns)) return std::nullopt;
    return static_cast<WallPaper>(n);
}

PlaceableObjectID PlaceableOf(WallPaper wallpaper) {
    // Without this check, number 4 would become 11, which is CARPET_PUZZLE.
    if (!IsDefined(wallpaper)) return PlaceableObjectID::NONE;
    return static_cast<PlaceableObjectID>(ToNumber(PlaceableObjectID::WALLPAPER_NORMAL) + ToNumber(wallpaper));
}

}  // namespace sprout
