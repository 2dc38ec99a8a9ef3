#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"
#include "presentation/effects/ObjectRevealWidget.h"

namespace sprout {

class GiftPlaceableObject;

// Told (place, 1) when the place's gift model is loaded, (place, 0) when the loader made nothing.
using GiftPlaceableObjectCallback = std::function<void(GiftPlaceableObject* gift_placeable_object, int32_t state)>;

// A place where one gift model is loaded from the asset loader and shown. A place loads at
// most one gift in its life.
class GiftPlaceableObject : public Behaviour<GiftPlaceableObject> {
  public:
    // Gift models are served under this address prefix.
    static constexpr const char* kAssetPrefix = "Assets/Gifts/";
    static constexpr const char* kAssetSuffix = ".prefab";
    static constexpr float kModelSize = 0.8f;  // world units of a 512 x 512 gift picture

    GiftID gift_id = GiftID::NONE;
    Ref<ObjectRevealWidget> my_object_reveal_widget;
    Ref<Object> reveal_effect;
    Ref<Object> placement_transform;
    uint64_t loading_handler = 0;
    bool has_been_loaded = false;
    bool loading = false;
    Ref<Object> loaded_game_object;
    bool use_activation_animation = false;
    GiftPlaceableObjectCallback giftPlaceableObjectCallback;

    void SetUp(GiftID gift, GiftPlaceableObjectCallback callback);
    void SetUp(GiftID gift, bool activation_animation);
    void SetUp(const std::string& asset_url, bool activation_animation);
    std::string GetAssetURL() const;
    void OnLoadDone(Object* made);
    void Activate(bool activation_animation);
    void Deactivate();
    // Authoring aid: never called by the running game.
    void SetUpInEditor(const Object* model);

    // "Assets/Gifts/<gift>.prefab".
    static std::string AssetURLFor(GiftID gift);
    // The gift an address names, or nothing for any other address.
    static std::optional<GiftID> GiftOfAssetURL(std::string_view address);
    // Serves the gift addresses from the gift pictures under content/art/gifts.
    static void RegisterAssetFactory();

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
