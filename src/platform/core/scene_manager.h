// scene_manager.h — the build list of scenes and the loads asked for during a frame.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/scene.h"

struct SceneEntry {
    std::string name;  // "Splash", "MainMenu", "GamePlay"
    std::string file;  // content file, or empty for scenes built in code
};

class SceneManager {
public:
    // Builds a scene for an entry; on failure returns null and fills `error`.
    using Builder = std::function<std::unique_ptr<Scene>(Engine&, const SceneEntry&, int index, std::string& error)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void setBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    void setBuilder(Builder b) { builder_ = std::move(b); }

    // Loads happen at the end of the frame in which they are asked for; the last ask wins.
    void loadScene(int index);
    void loadScene(const std::string& name);
    // A background load: ready at the end of this frame too (our scenes are small).
    void loadSceneAsync(int index) { loadScene(index); }

    Scene* active() const { return active_.get(); }
    int activeIndex() const { return active_ ? active_->buildIndex() : -1; }
    bool hasPendingLoad() const { return pending_.has_value(); }

    // End of frame: unload the old scene, build, set up and start the new one.
    // Returns false when the new scene failed to build (the error is in lastError()).
    bool applyPendingLoad();
    const std::string& lastError() const { return lastError_; }
    int loadsDone() const { return loadsDone_; }

private:
    Engine& engine_;
    std::vector<SceneEntry> buildList_;
    Builder builder_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
    std::string lastError_;
    int loadsDone_ = 0;
};
