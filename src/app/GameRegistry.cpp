#include "app/GameRegistry.h"

#include "app/BootScene.h"
#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/HomeLayout.h"
#include "home/HomeScene.h"
#include "home/gifts/GiftSelectionScene.h"
#include "level/LevelScene.h"
#include "level/content/ContentLoader.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/driver/LayoutCheckCommand.h"
#include "platform/engine/Engine.h"
#include "platform/services/Paths.h"
#include "platform/ui/UiDescription.h"
#include "presentation/global/GiftManager.h"
#include "presentation/ui_kit/GenericButton.h"
#include "services/AdsDriverCommands.h"
#include "services/AnalyticsDriverCommands.h"

namespace sprout {
namespace {

void RegisterSaveCommands(HeadlessDriver& driver) {
    driver.RegisterCommand("save", "save  -- the live save record as JSON",
                           [](const HeadlessDriver::Args&, std::string& error) -> HeadlessDriver::Json {
                               SaveDataManager* m = SaveDataManager::saveDataManager;
                               if (!m) {
                                   error = "no save record yet (the boot scene has not started)";
                                   return {};
                               }
                               return {{"record", m->LiveRecordJson()}};
                           });
    driver.RegisterCommand("save_file", "save_file  -- the save file's decrypted content as JSON",
                           [](const HeadlessDriver::Args&, std::string& error) -> HeadlessDriver::Json {
                               std::string why;
                               auto json = SaveDataManager::ReadFileJson(&why);
                               if (!json) {
                                   error = why.empty() ? "the save file cannot be read" : why;
                                   return {};
                               }
                               return {{"path", SaveDataManager::SaveFilePath()}, {"record", *json}};
                           });
}

// The UI listing shows the game's buttons like the engine's own.
void DescribeGameButtons(const Object& element, Json& entry) {
    for (auto& c : element.Components())
        if (auto* b = dynamic_cast<const GenericButton*>(c.get()); b && c->enabled())
            entry["interactable"] = b->button_enabled;
}

}  // namespace

void RegisterGame(Engine& engine, HeadlessDriver* driver) {
    static bool describer_added = false;
    if (!describer_added) {
        AddUiDescriber(&DescribeGameButtons);
        describer_added = true;
    }
    BootScene::Register(engine);
    RegisterLevelScenes(engine);
    HomeScene::Register(engine);
    RegisterGiftScenes(engine);
    if (driver) RegisterSaveCommands(*driver);
    if (driver) RegisterAdsDriverCommands(*driver);
    if (driver) RegisterAnalyticsDriverCommands(*driver);
    if (driver) RegisterLayoutCheckCommand(*driver);
}

bool CheckContent(std::string* report) {
    std::string problems, error;
    if (!LevelScene::Content(&error)) problems += error + "\n";
    error.clear();
    if (!PlaceablesDataSetLoader::LoadDecorations(&error)) problems += error + "\n";
    error.clear();
    if (!PlaceablesDataSetLoader::LoadSkins(&error)) problems += error + "\n";
    error.clear();
    if (!HomeLayout::LoadShipped(&error)) problems += error + "\n";
    std::vector<std::string> gift_problems;
    GiftManager gifts;
    if (!gifts.LoadFromFile(Paths::ContentDir() + "/" + GiftManager::kContentFile, &gift_problems))
        for (const std::string& p : gift_problems) problems += p + "\n";
    if (report) *report = problems;
    return problems.empty();
}

bool UseStartingSave(const std::string& path, std::string* error) { return BootScene::UseSaveFile(path, error); }

}  // namespace sprout
