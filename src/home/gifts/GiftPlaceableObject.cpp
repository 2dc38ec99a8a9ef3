/*
 * Loads one gift model into a place and shows it, and also supplies those models to the asset
 * loader. The gift's name travels inside the address: AssetURLFor writes it and GiftOfAssetURL
 * reads it back in the factory, which must be registered before a place starts loading. SetUp
 * starts the load and OnLoadDone ends it, either telling the callback, which leaves showing the
 * gift to its owner, or calling Activate itself.
 */
#include "home/gifts/GiftPlaceableObject.h"

#include <optional>

#include "home/gifts/GiftWidget.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AssetLoader.h"

namespace sprout {

std::string GiftPlaceableObject::AssetURLFor(GiftID gift) {
    return std::string(kAssetPrefix) + ToString(gift) + kAssetSuffix;
}

std::optional<GiftID> GiftPlaceableObject::GiftOfAssetURL(std::string_view address) {
    const std::string_view prefix = kAssetPrefix, suffix = kAssetSuffix;
    // The address must be longer than prefix and suffix together, 13 + 7 characters, so that at
    // least one is left for the name.
    if (address.size() <= prefix.size() + suffix.size() || !address.starts_with(prefix) || !address.ends_with(suffix))
        return std::nullopt;
    auto gift = TryParse<GiftID>(address.substr(prefix.size(), address.size() - prefix.size() - suffix.size()));
    if (!gift || *gift == GiftID::NONE) return std::nullopt;
    return gift;
}

void GiftPlaceableObject::RegisterAssetFactory() {
    AssetLoader::RegisterFactory(kAssetPrefix, [](std::string_view address) -> Object* {
        // Only known gift names make an address, so nothing else reaches the art folder.
        std::optional<GiftID> gift = GiftOfAssetURL(address);
        if (!gift) return nullptr;
        // The art path is built from the parsed gift's name, not from the address text.
        const std::string name = ToString(*gift);
        Object* model = Object::Create(name);
        Object* picture = Object::Create("Display", model);
        auto* sprite = picture->AddComponent<SpriteRenderer>();
        sprite->sprite = "gifts/" + name + ".svg";
        sprite->size = {kModelSize, kModelSize};
        sprite->pivot = {0.5f, 0.f};  // bottom centre touches the floor
        sprite->sorting_order = 5;
        // Stays at the model's origin, the same point where the picture's bottom centre rests.
        Object* floor = Object::Create("FloorAxis", model);
        auto* widget = model->AddComponent<GiftWidget>();
        widget->gift_id = *gift;
        widget->display_unit = sprite;
        widget->floor_axis = floor;
        return model;
    });
}

std::string GiftPlaceableObject::GetAssetURL() const { return AssetURLFor(gift_id); }

void GiftPlaceableObject::SetUp(GiftID gift, GiftPlaceableObjectCallback callback) {
    // Stored before the load starts, so it is in place however soon the result comes.
    giftPlaceableObjectCallback = std::move(callback);
    SetUp(gift, false);
}

void GiftPlaceableObject::SetUp(GiftID gift, bool activation_animation) {
    // A call during a load is ignored, so gift_id keeps naming the model on its way.
    if (loading) return;
    gift_id = gift;
    loading = true;
    use_activation_animation = activation_animation;
    if (loaded_game_object) return;  // one gift in a place's life
    SetUp(GetAssetURL(), activation_animation);
}

void GiftPlaceableObject::SetUp(const std::string& asset_url, bool activation_animation) {
    use_activation_animation = activation_animation;
    // The lambda holds a bare `this`, so the token has to be tested before any member is touched.
    auto life = LifeToken();
    Object* parent = placement_transform ? placement_transform.get() : gameObject();
    loading_handler = AssetLoader::LoadAsync(
        asset_url,
        [this, life](Object* made) {
            if (life.expired()) {
                // The place went while loading; the model has no home.
                AssetLoader::Release(made);
                return;
            }
            OnLoadDone(made);
        },
        parent);
    // A handler of 0 is treated as a failed load, so `loading` is cleared and the callback still
    // hears of it.
    if (loading_handler == 0) OnLoadDone(nullptr);
}

void GiftPlaceableObject::OnLoadDone(Object* made) {
    if (made) {
        has_been_loaded = true;
        loaded_game_object = made;
        if (giftPlaceableObjectCallback) {
            // Called through a copy, because the callback may replace the stored one, and followed
            // by a return, because it may also destroy the place.
            GiftPlaceableObjectCallback cb = giftPlaceableObjectCallback;
            loading = false;
            cb(this, 1);
            return;
        }
        Activate(use_activation_animation);
    } else {
        Log::Errorf("GiftPlaceableObject: no model for {}", ToString(gift_id));
        if (giftPlaceableObjectCallback) {
            GiftPlaceableObjectCallback cb = giftPlaceableObjectCallback;
            // Cleared before the call, so the callback can try another gift at once.
            loading = false;
            cb(this, 0);
            return;
        }
    }
    loading = false;
}

void GiftPlaceableObject::Activate(bool activation_animation) {
    ObjectRevealWidget* reveal = my_object_reveal_widget.get();
    if (reveal) {
        reveal->animated_activation = activation_animation;
        // Off before the object is activated and on again after, so the reveal gets a fresh enable
        // even if the place was already showing.
        reveal->SetEnabled(false);
    }
    gameObject()->SetActive(true);
    if (reveal) reveal->SetEnabled(true);
    if (activation_animation) Audio::Instance().PlayEffect("gift_reveal");
    if (activation_animation)
        if (Object* fx = reveal_effect.get()) {
            // Off and on again restarts an effect left active by an earlier reveal.
            fx->SetActive(false);
            fx->SetActive(true);
        }
}

void GiftPlaceableObject::Deactivate() {
    gameObject()->SetActive(false);
    if (Object* fx = reveal_effect.get()) fx->SetActive(false);
}

void GiftPlaceableObject::SetUpInEditor(const Object* model) {
    gameObject()->SetName(ToString(gift_id));
    if (!model) return;
    ObjectRevealWidget* reveal = my_object_reveal_widget.get();
    // Placed under the scaled object, if there is one, so the reveal scales the copy too.
    Object* under = reveal && reveal->thing_to_scale ? reveal->thing_to_scale : gameObject();
    Object* copy = Object::Instantiate(*model, under);
    copy->transform.local_position = glm::vec3(0.f);
    if (GiftWidget* widget = copy->GetComponent<GiftWidget>()) {
        Object* w = widget->gameObject();
        // Moves the model until its floor point lies where its origin was: with the origin at
        // height 0 and the floor at -0.3, the model rises to 0.3 and the floor to 0.
        if (Object* floor = widget->floor_axis.get())
            w->SetWorldPosition(w->WorldPosition() + (w->WorldPosition() - floor->WorldPosition()));
        // The placement follows, because SetUp loads the model under it.
        if (Object* p = placement_transform.get()) p->SetWorldPosition(w->WorldPosition());
    }
}

void GiftPlaceableObject::ForEachRef(RefVisitor& refs) {
    // Lists all the Ref fields of the class; a new one belongs here too.
    refs(my_object_reveal_widget, reveal_effect, placement_transform, loaded_game_object);
}

}  // namespace sprout
