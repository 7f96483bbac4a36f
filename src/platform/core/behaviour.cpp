/*
 * Lets a component switch itself on or off and run timed work, handing the effects to its scene.
 * Sequences and delayed calls are timed by the engine's game clock and kept by the scene under the
 * owning component, so they need attach() to have run first.
 */
#include "platform/core/behaviour.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

const std::string& Behaviour::className() const {
    static const std::string unnamed = "(unregistered)";
    return classInfo_ ? classInfo_->name : unnamed;
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_) return;
    Scene& s = object_->scene();
    s.enabledChanged();
    if (s.isSetUp()) s.syncComponent(*this);
}

void Behaviour::startSequence(Sequence seq) {
    // An inactive component cannot run a sequence (it would end at once anyway).
    if (!object_->activeInHierarchy()) return;
    // Set before the sequence runs: its first part may deactivate the object, and syncComponent()
    // ends sequences only for flagged components.
    ranSequence_ = true;
    scene().sequences().start(*this, std::move(seq), engine().time().time);
}

void Behaviour::stopAllSequences() { scene().sequences().endOwnedBy(this); }

void Behaviour::invokeLater(const std::string& operation, float seconds) {
    scene().scheduleCall(*this, operation, engine().time().time + seconds);
}

void Behaviour::cancelInvoke(const std::string& operation) { scene().cancelCalls(*this, operation); }

bool Behaviour::isInvoking(const std::string& operation) const { return scene().hasCall(*this, operation); }
