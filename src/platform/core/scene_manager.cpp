/*
 * Keeps the last valid scene request, then swaps scenes in one step, with the old one unloaded and
 * freed before the new one is built.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"

void SceneManager::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        // A rejected index leaves an earlier request pending.
        engine_.log().error("no scene with build index " + std::to_string(index));
        return;
    }
    pending_ = index;
}

void SceneManager::loadScene(const std::string& name) {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return loadScene(static_cast<int>(i));
    engine_.log().error("no scene named \"" + name + "\"");
}

bool SceneManager::applyPendingLoad() {
    if (!pending_) return true;
    const int index = *pending_;
    // Cleared before any scene code runs, so a load requested during unload or set-up stays
    // pending for the next call.
    pending_.reset();
    if (active_) {
        active_->unload();
        active_.reset();
    }
    engine_.onSceneUnloaded();
    std::string error;
    std::unique_ptr<Scene> next =
        builder_ ? builder_(engine_, buildList_[static_cast<size_t>(index)], index, error) : nullptr;
    if (!next) {
        // The old scene is already gone, so active() stays null after a failed build.
        lastError_ =
            error.empty() ? "scene " + buildList_[static_cast<size_t>(index)].name + " could not be built" : error;
        return false;
    }
    active_ = std::move(next);
    ++loadsDone_;
    engine_.onSceneLoaded(*active_);
    active_->setUp();
    active_->startPending();
    return true;
}
