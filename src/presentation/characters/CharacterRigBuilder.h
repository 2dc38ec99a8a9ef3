#pragma once
#include <memory>
#include <optional>
#include <string>

#include "foundation/Identifiers.h"
#include "presentation/characters/CharacterRig.h"

namespace sprout {

class Object;
class CharacterWidget;
class CharacterManager;
class MotherWidget;

// Builds the flat character rigs from content/characters/rig.json: the child per age band with
// its layers, the hat and clothes templates, and the mother. Errors name the file and the key
// and give nullptr / false. The rig format, the meters and the effects:
//
// # Characters, meters and effects (src/presentation)
//
// ## The character rig (content/characters/rig.json)
//
// The child and the mother are flat, layered world sprites built from `content/characters/rig.json` by
// `CharacterRigBuilder`. The boot object's `CharacterManager` builds the child templates (per gender and
// age band) and the hat and clothes templates once, as dormant objects under itself; scenes copy them:
//
// ```cpp
// CharacterWidget* child = CharacterRigBuilder::CreateChild(gender, age, stage);   // active copy
// MotherWidget* mother = CharacterRigBuilder::CreateMother(stage);                 // set its two slide points
// ```
//
// Without a character manager (tests, tools), `CreateChild` builds straight from the rig file.
//
// A child model (`boy.baby`, `boy.pre_teen`, `boy.teen`, `boy.young_adult`; a `girl` block of the same shape is
// optional):
//
// | key | meaning |
// |---|---|
// | `body` | The body picture (512 x 768 canvas, feet at the bottom centre). |
// | `size` | World size of the canvas, `[w, h]` (2 x 3: 256 canvas units per world unit). |
// | `body_animator`, `face_animator` | Animator controllers (JSON, see docs/engine.md). The body's states are `idle`,
// `crying`, `clapping`, `drinking` with triggers of the same names; the face animator carries the gaze floats `look_x`,
// `look_y` and is optional. | | `faces` | `neutral` (shown first), `happy`, `sad`, `bawling` face layers. The "crying"
// expression is the sad face with tears. | | `eyes_closed`, `eye_positions` | The closed-lids layer and the two eye
// points (world units from the feet). The open-eye objects are hidden to close the eyes; the lids are drawn while they
// are. | | `head_pivot`, `head_pivot_scale` | Where hats sit, and the pivot's own scale: the band's hat scale (3.0,
// 0.86, 0.9164701) times this gives the hat's drawn size. | | `hair` | `{sprite, size}`: the default hair at the head
// pivot. | | `hand` | Optional: the hand a held thing's grip goes to (world units from the feet). | | `tear` | The
// tear drop picture of the two tear effects. | | `character_state` | Gaze mode: `idle`,
// `look_for_target`, `look_side_to_side`, `look_around`, `no_blinking`. | | `poses` | Per body state: `bob` (units),
// `sway` (degrees), `pulse` (scale fraction), `frequency` (Hz), optional `layer` picture. The game logic relies on the
// animator's states and their timings; the pose is how they look. |
//
// `hats`: `{object_id, sprite}` (a `PlaceableObject` that pops in with an `ObjectRevealWidget`);
// `clothes`: `{object_id, material, pre_teen_material, teen_material, young_adult_material}` (a
// `ClothesPlaceableObject`; a "material" is the art path of the clothes layer for the band).
//
// `mother`: `body`, `size`, `body_animator` (triggers `idle`, `small_clap`, `large_clap`, `no_no`,
// `dance`), `faces` (`happy`, `sad`, `surprized`) and `poses` (her arms per reaction as `layer`).
//
// Layer draw order (sorting orders): body 10, clothes 11, pose 12, face 13, lids 14, hair 15, hat 16,
// tears 17; a stage draws below 10.
//
// ## Meters
//
// `meters::BuildStatusBars(canvas_object)` builds the top panel (`StatusBarsWidget` with three
// `BossLifeBar`s, 300-unit tracks); set `status_source` to the level controller's live record so the
// panel glides up to it when first shown. `meters::BuildImpactParticles(parent)` builds the dormant
// indicator group; copy it to the child's head for each answer and call `SetUp(value)` on each
// indicator. Animator controllers: `content/characters/status_bars.animator.json` (panel: `closed`,
// `opening`, `open`, `closing`, `alert`), `boss_life_bar.animator.json` (trigger `close`),
// `bar_impact.animator.json` (`hidden`, `flash` on "open", `alarm` looping on "loop").
//
// ## Effects (src/presentation/effects)
//
// `ObjectRevealWidget`, `LightAnimator` (with `Light` and `SceneLighting::ambient_light`),
// `ContinuousRotationWidget`, `MoveCharacterAround`, `TouchInteractionWidget` (reads the frame's
// touches from `TouchInteractionWidget::touch_source`, which the input layer installs),
// `VertexHeightGradientSystem` (authoring tool over a `Mesh` of positions and colours) and
// `ParticleEffect` (each child object is a looping particle).
class CharacterRigBuilder {
  public:
    static constexpr const char* kRigFile = "characters/rig.json";

    // The rig below the content folder, read once per run and shared; null with every problem
    // ("file: key path: reason", a line each) in `error`.
    static std::shared_ptr<const CharacterRig> LoadRig(const std::string& rig_path, std::string* error);
    // The shipped rig and every animator controller it names can be read; false with the
    // problems in `error` (the content check at start).
    static bool CheckRig(std::string* error);

    // The templates of every gender in the rig, as dormant children of `holder`.
    static bool BuildTemplates(CharacterManager& manager, Object& holder, const std::string& rig_path,
                               std::string* error);

    // A child model of the given band ("baby", "pre_teen", "teen", "young_adult") from `rig`.
    static CharacterWidget* BuildChildModel(const CharacterRig& rig, const std::string& gender, const std::string& band,
                                            Object* parent, std::string* error);

    // The child for `age` under `parent`, active: a copy of the character manager's template
    // when there is one, otherwise built straight from the rig file.
    static CharacterWidget* CreateChild(Gender gender, int age, Object* parent, std::string* error = nullptr);

    // The mother under `parent`; the two slide points are set by the caller.
    static MotherWidget* CreateMother(Object* parent, std::string* error = nullptr);

    // "baby" (0 to 4), "pre_teen" (5 to 9), "teen" (10 to 15) or "young_adult" for an age.
    static const char* BandOf(int age);
};

}  // namespace sprout
