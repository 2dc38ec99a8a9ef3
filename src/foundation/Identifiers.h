#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The game's closed sets of identifiers. Their numbers are stored in save files and authored
// data, and some member names become text (placements, analytics values, asset addresses), so
// both are fixed: members are spelled as authored and kept in declaration order, numbers that
// break a sequence are real values. Every enumeration is an `enum class` over int32_t; text
// goes through ToString / TryParse<E>, and IsDefined checks a number read from a file.
//
// Each list below is written once and expands into both the enumeration and its name table,
// so the two cannot drift apart.

// clang-format off
#define SPROUT_PLACEABLE_OBJECT_ID(X)                                                       \
    X(NONE, 0) X(COIN, 6) X(BED_CRIB, 1) X(BED_BOX, 2) X(BED_CAR_RED, 3) X(CARPET_ROUND, 4) \
    X(CARPET_NEWSPAPERS, 5) X(CARPET_PUZZLE, 11) X(WALLPAPER_NORMAL, 7) X(WALLPAPER_DOGS, 8) \
    X(WALLPAPER_CATS, 9) X(WALLPAPER_CLOWNS, 10) X(HAIR_NONE, 100) X(HAIR_DEFAULT, 101)      \
    X(HAT_WATERMELLON, 200) X(HAT_COWBOI, 201) X(HAT_FEZ, 202) X(HAT_PIKACHU, 203)           \
    X(HAT_BEAR, 204) X(CLOTHES_SUPERMAN, 300) X(CLOTHES_BATMAN, 301) X(CLOTHES_PIKACHU, 302) \
    X(CLOTHES_COWBOI, 303) X(DESK_NORMAL, 400) X(DESK_OLD_PC, 401) X(DESK_GAMING_1, 402)     \
    X(DESK_CHAIR_NORMAL, 500) X(DESK_CHAIR_OLD_PC, 501) X(DESK_CHAIR_GAMING_1, 502)          \
    X(CLOCK_BEAR, 600) X(CLOCK_1, 601) X(CLOCK_2, 602) X(BIG_BEAR_BROWN, 700)                \
    X(BIG_BEAR_PANDA, 701) X(BIG_BEAR_POLAR, 702) X(GIFT_BIKE, 800) X(GIFT_1, 801)

#define SPROUT_PLACEABLE_OBJECT_CATEGORY(X)                                                  \
    X(NONE, 0) X(BED, 1) X(CARPET, 2) X(WALLPAPER, 3) X(GENERIC, 4) X(HAT, 5) X(CLOTHING, 6) \
    X(SHOES, 7) X(DESK, 8) X(DESK_CHAIR, 9) X(CLOCK, 10) X(BIG_BEAR, 11) X(GIFT, 12)

#define SPROUT_PLACEABLES_DATA_SET_CATEGORY(X) X(decoration, 0) X(skin, 1)
#define SPROUT_PURCHASE_METHOD(X) X(coin, 0) X(real_money, 1) X(video, 2)
#define SPROUT_PLACEABLE_OBJECT_TARGET(X) X(BABY_ROOM, 0) X(CHARACTER, 1)

#define SPROUT_GIFT_ID(X)                                                                     \
    X(NONE, 0) X(DINO_stegosaurus, 1) X(DINO_stegosaurus_SPECIAL, 2) X(DINO_brachiosaurus, 3) \
    X(DINO_brachiosaurus_SPECIAL, 4) X(VEHICLE_red_pickup_truck, 100)                         \
    X(VEHICLE_red_pickup_truck_SPECIAL, 101) X(VEHICLE_yellow_backhoe, 102)                   \
    X(VEHICLE_yellow_backhoe_SPECIAL, 103) X(VEHICLE_bike, 104) X(VEHICLE_bike_SPECIAL, 105)  \
    X(GUN_small_watergun, 200) X(GUN_small_watergun_SPECIAL, 201)                             \
    X(GUN_orange_supersoaker, 202) X(GUN_orange_supersoaker_SPECIAL, 203)                     \
    X(CONSOLE_playstation, 300) X(CONSOLE_playstation_SPECIAL, 301) X(CONSOLE_switch, 302)    \
    X(CONSOLE_switch_SPECIAL, 303) X(CHARACTER_furboi, 400) X(CHARACTER_furboi_SPECIAL, 401)  \
    X(CHARACTER_earsmo, 402) X(CHARACTER_earsmo_SPECIAL, 403) X(CHARACTER_rick_star, 404)     \
    X(CHARACTER_rick_star_SPECIAL, 405) X(CHARACTER_turtle, 406)                              \
    X(CHARACTER_turtle_SPECIAL, 407) X(TOY_rubix_cube, 500) X(TOY_dragon_lunchkit, 501)       \
    X(TOY_cat_coin_bank, 502) X(TOY_piggy_bank, 503) X(FISH_shark, 600)                     \
    X(TOY_rubix_cube_SPECIAL, 504) X(TOY_dragon_lunchkit_SPECIAL, 505)                        \
    X(TOY_cat_coin_bank_SPECIAL, 506) X(TOY_piggy_bank_SPECIAL, 507) X(FISH_shark_SPECIAL, 601)
// clang-format on

#define SPROUT_GENDER(X) X(boy, 0) X(girl, 1)
#define SPROUT_CHARACTER(X) X(orange_boy, 0)
#define SPROUT_HAIR(X) X(default_hair, 0) X(bad, 1)
#define SPROUT_WALL_PAPER(X) X(normal, 0) X(dogs, 1) X(cats, 2) X(clowns, 3)
#define SPROUT_OUTFIT(X) X(baby_default, 0) X(superman, 1) X(batman, 2) X(dirty, 3)
#define SPROUT_HAT(X) X(none, 0) X(watermellon, 1) X(cowboi, 2) X(fez, 3)
#define SPROUT_AFFECT_SAVE_DATA_ACTION(X) X(UNLOCK, 0) X(SAVE_AS_CURRENT, 1)
#define SPROUT_AFFECT_SAVE_DATA_PLACEABLE_ACTION(X) X(MAKE_VISIBLE, 0) X(SAVE_AS_CURRENT, 1)
#define SPROUT_MOTHERS_REACTION(X) X(idle, 0) X(small_clap, 1) X(large_clap, 2) X(no_no, 3) X(dance, 4)
#define SPROUT_CHARACTER_STATE(X) \
    X(idle, 0) X(look_for_target, 1) X(look_side_to_side, 2) X(look_around, 3) X(no_blinking, 4)
#define SPROUT_ANIMATION_STATE(X) X(none, 0) X(crying, 1) X(clapping, 2) X(drinking, 3)
#define SPROUT_CHOICE_DATA_TYPE(X) X(normal, 0) X(rewarded_video, 1)
#define SPROUT_AD_REQUESTER_TYPE(X) X(level, 0) X(nursery, 1) X(gift, 2)
#define SPROUT_DELTA_DNA_EVENT_NAME(X) X(level_start, 0) X(level_fail, 1) X(level_replay, 2) X(level_complete, 3)

// Every enumeration: its type name and its member list.
#define SPROUT_ALL_ENUMS(E)                                                    \
    E(PlaceableObjectID, SPROUT_PLACEABLE_OBJECT_ID)                           \
    E(PlaceableObjectCategory, SPROUT_PLACEABLE_OBJECT_CATEGORY)               \
    E(PlaceablesDataSetCategory, SPROUT_PLACEABLES_DATA_SET_CATEGORY)          \
    E(PurchaseMethod, SPROUT_PURCHASE_METHOD)                                  \
    E(PlaceableObjectTarget, SPROUT_PLACEABLE_OBJECT_TARGET)                   \
    E(GiftID, SPROUT_GIFT_ID)                                                  \
    E(Gender, SPROUT_GENDER)                                                   \
    E(Character, SPROUT_CHARACTER)                                             \
    E(Hair, SPROUT_HAIR)                                                       \
    E(WallPaper, SPROUT_WALL_PAPER)                                            \
    E(Outfit, SPROUT_OUTFIT)                                                   \
    E(Hat, SPROUT_HAT)                                                         \
    E(AffectSaveDataAction, SPROUT_AFFECT_SAVE_DATA_ACTION)                    \
    E(AffectSaveDataPlaceableAction, SPROUT_AFFECT_SAVE_DATA_PLACEABLE_ACTION) \
    E(MothersReaction, SPROUT_MOTHERS_REACTION)                                \
    E(CharacterState, SPROUT_CHARACTER_STATE)                                  \
    E(AnimationState, SPROUT_ANIMATION_STATE)                                  \
    E(ChoiceDataType, SPROUT_CHOICE_DATA_TYPE)                                 \
    E(AdRequesterType, SPROUT_AD_REQUESTER_TYPE)                               \
    E(deltaDNAEventName, SPROUT_DELTA_DNA_EVENT_NAME)

namespace sprout {

#define SPROUT_ENUM_MEMBER(name, number) name = number,
#define SPROUT_DECLARE_ENUM(Type, LIST) enum class Type : int32_t { LIST(SPROUT_ENUM_MEMBER) };
SPROUT_ALL_ENUMS(SPROUT_DECLARE_ENUM)
#undef SPROUT_DECLARE_ENUM
#undef SPROUT_ENUM_MEMBER

// One member of an enumeration with its authored name.
template <typename E>
struct EnumMember {
    E value;
    std::string_view name;
};

// The members of E in declaration order. Only the game's enumerations have a table.
template <typename E>
struct EnumTable;

#define SPROUT_ENUM_ENTRY(name, number) EnumMember<Type>{Type::name, #name},
#define SPROUT_DECLARE_TABLE(T, LIST)                                 \
    template <>                                                       \
    struct EnumTable<T> {                                             \
        using Type = T;                                               \
        static constexpr std::string_view type_name = #T;             \
        static constexpr std::array members{LIST(SPROUT_ENUM_ENTRY)}; \
    };
SPROUT_ALL_ENUMS(SPROUT_DECLARE_TABLE)
#undef SPROUT_DECLARE_TABLE
#undef SPROUT_ENUM_ENTRY

template <typename E>
concept GameEnum = requires {
    EnumTable<E>::members;
};

template <GameEnum E>
constexpr const auto& Members() {
    return EnumTable<E>::members;
}

template <GameEnum E>
constexpr int32_t ToNumber(E value) {
    return static_cast<int32_t>(value);
}

// The member's name, or nullopt for a number no member has.
template <GameEnum E>
constexpr std::optional<std::string_view> NameOf(E value) {
    for (const auto& m : EnumTable<E>::members)
        if (m.value == value) return m.name;
    return std::nullopt;
}

// The member's name exactly as authored; a number no member has comes out as its digits, so a
// log line or a built text never loses the value.
template <GameEnum E>
std::string ToString(E value) {
    if (auto name = NameOf(value)) return std::string(*name);
    return std::to_string(ToNumber(value));
}

// The member with exactly this name (case matters), or nullopt.
template <GameEnum E>
constexpr std::optional<E> TryParse(std::string_view text) {
    for (const auto& m : EnumTable<E>::members)
        if (m.name == text) return m.value;
    return std::nullopt;
}

template <GameEnum E>
constexpr bool IsDefined(E value) {
    return NameOf(value).has_value();
}

// `value` when this build knows it, else `fallback`. The save record keeps numbers written by a
// newer build as they were read; the code that uses one treats it as the default.
template <GameEnum E>
constexpr E KnownOr(E value, E fallback) {
    return IsDefined(value) ? value : fallback;
}

// The member with this number, or nullopt when no member has it (numbers read from files).
template <GameEnum E>
constexpr std::optional<E> FromNumber(int64_t number) {
    for (const auto& m : EnumTable<E>::members)
        if (static_cast<int64_t>(m.value) == number) return m.value;
    return std::nullopt;
}

template <GameEnum E>
constexpr std::string_view TypeName() {
    return EnumTable<E>::type_name;
}

// Wallpaper items 7 to 10 map one to one onto the wall textures.
std::optional<WallPaper> WallPaperOf(PlaceableObjectID id);
PlaceableObjectID PlaceableOf(WallPaper wallpaper);

}  // namespace sprout
