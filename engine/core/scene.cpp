#include "engine/core/scene.h"

#include <algorithm>
#include <any>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/required_finds.h"

namespace engine {
namespace {

// Reads every field of a component into a list of values, in field order.
class FieldReader : public FieldVisitor {
 public:
  std::vector<std::any> values;
  void Value(const char*, bool& v) override { values.emplace_back(v); }
  void Value(const char*, int& v) override { values.emplace_back(v); }
  void Value(const char*, float& v) override { values.emplace_back(v); }
  void Value(const char*, std::string& v) override { values.emplace_back(v); }
  void Value(const char*, Vec2& v) override { values.emplace_back(v); }
  void Value(const char*, Vec3& v) override { values.emplace_back(v); }
  void Value(const char*, Color& v) override { values.emplace_back(v); }
  void Value(const char*, std::vector<int>& v) override { values.emplace_back(v); }
  void Value(const char*, std::vector<float>& v) override { values.emplace_back(v); }
  void Value(const char*, std::vector<std::string>& v) override { values.emplace_back(v); }
  void Object(const char*, SceneObject*& r) override { values.emplace_back(r); }
  void Objects(const char*, std::vector<SceneObject*>& r) override { values.emplace_back(r); }
  void ComponentRef(const char*, void*, ComponentAssign, Component* current,
                    const std::type_info&) override {
    values.emplace_back(current);
  }
  void ComponentRefs(const char*, void* vec, size_t count, void (*)(void*, size_t),
                     void* (*)(void*, size_t), ComponentAssign, Component* (*get)(void*, size_t),
                     const std::type_info&) override {
    // Stored as plain Component pointers whatever the list's own element type, so the writer can
    // map each one before assigning it.
    std::vector<Component*> v;
    for (size_t i = 0; i < count; ++i) v.push_back(get(vec, i));
    values.emplace_back(v);
  }
  void AssetRef(const char*, const std::type_info&, void*& slot) override {
    values.emplace_back(slot);
  }
  void AssetRefs(const char*, const std::type_info&, std::vector<void*>& slots) override {
    values.emplace_back(slots);
  }
};

// Writes values read by FieldReader into a component of the same type, pointing references
// into the copied tree at the copies.
class FieldWriter : public FieldVisitor {
 public:
  FieldWriter(const std::vector<std::any>& v,
              const std::unordered_map<const SceneObject*, SceneObject*>& objs,
              const std::unordered_map<const Component*, Component*>& comps)
      : values_(v), objs_(objs), comps_(comps) {}

  // Position is the only key: Fields() must visit the same fields in the same order on source and
  // copy. at() throws when the values run out, any_cast when the stored type is not exactly T.
  template <class T>
  void Take(T& v) {
    v = std::any_cast<T>(values_.at(i_++));
  }
  void Value(const char*, bool& v) override { Take(v); }
  void Value(const char*, int& v) override { Take(v); }
  void Value(const char*, float& v) override { Take(v); }
  void Value(const char*, std::string& v) override { Take(v); }
  void Value(const char*, Vec2& v) override { Take(v); }
  void Value(const char*, Vec3& v) override { Take(v); }
  void Value(const char*, Color& v) override { Take(v); }
  void Value(const char*, std::vector<int>& v) override { Take(v); }
  void Value(const char*, std::vector<float>& v) override { Take(v); }
  void Value(const char*, std::vector<std::string>& v) override { Take(v); }
  void Object(const char*, SceneObject*& r) override {
    Take(r);
    r = MapObj(r);
  }
  void Objects(const char*, std::vector<SceneObject*>& r) override {
    Take(r);
    for (auto& o : r) o = MapObj(o);
  }
  void ComponentRef(const char*, void* slot, ComponentAssign assign, Component*,
                    const std::type_info&) override {
    Component* c = nullptr;
    Take(c);
    assign(slot, MapComp(c));
  }
  void ComponentRefs(const char*, void* vec, size_t, void (*resize)(void*, size_t),
                     void* (*at)(void*, size_t), ComponentAssign assign,
                     Component* (*)(void*, size_t), const std::type_info&) override {
    std::vector<Component*> v;
    Take(v);
    // The copy's list takes the source's length first, so that at() has a slot for each element.
    resize(vec, v.size());
    for (size_t k = 0; k < v.size(); ++k) assign(at(vec, k), MapComp(v[k]));
  }
  // The pointer is copied as it stands: source and copy refer to the same asset.
  void AssetRef(const char*, const std::type_info&, void*& slot) override { Take(slot); }
  void AssetRefs(const char*, const std::type_info&, std::vector<void*>& slots) override {
    Take(slots);
  }

 private:
  SceneObject* MapObj(SceneObject* o) const {
    // A null reference, or one to an object outside the copied tree, is not in the map and stays
    // as it is.
    auto it = objs_.find(o);
    return it == objs_.end() ? o : it->second;
  }
  Component* MapComp(Component* c) const {
    auto it = comps_.find(c);
    return it == comps_.end() ? c : it->second;
  }
  const std::vector<std::any>& values_;
  const std::unordered_map<const SceneObject*, SceneObject*>& objs_;
  const std::unordered_map<const Component*, Component*>& comps_;
  size_t i_ = 0;
};

}  // namespace

Scene::Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
  // Sequences first: their frames may point at components.
  sequences_.Clear();
  for (Component* c : components_) (void)c;
  objects_.clear();
}

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
  // Held by unique_ptr, so the pointer handed out stays good while objects_ grows.
  objects_.push_back(std::make_unique<SceneObject>(this, name));
  SceneObject* o = objects_.back().get();
  o->parent_ = parent;
  if (parent)
    parent->children_.push_back(o);
  else
    roots_.push_back(o);
  return o;
}

// Fills in the back pointers and the order before anything can run, as Awake may rely on them. A
// type that is not registered keeps its default order and type name.
void Scene::Attach(SceneObject* o, std::unique_ptr<Component> c, std::type_index type) {
  Component* raw = c.get();
  raw->object_ = o;
  raw->scene_ = this;
  raw->type_ = type;
  if (auto* e = ComponentRegistry::Instance().ByType(type)) {
    raw->order_ = e->order;
    raw->typeName_ = &e->name;
  }
  raw->creationIndex_ = nextCreation_++;
  // The cached lists lack the new component; they are built again at the next lookup.
  byType_.clear();
  o->components_.push_back(std::move(c));
  components_.push_back(raw);
  ordered_.push_back(raw);
  orderDirty_ = true;
  // Last, because Awake may look this component up or add others. During loading nothing wakes
  // here; FinishLoading does it.
  if (loaded_ && o->ActiveInHierarchy()) Wake(raw);
}

Component* Scene::AddComponent(SceneObject* o, const std::string& typeName) {
  auto* e = ComponentRegistry::Instance().ByName(typeName);
  if (!e) return nullptr;
  auto c = e->make();
  Component* raw = c.get();
  Attach(o, std::move(c), e->type);
  return raw;
}

void Scene::Wake(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  // The collaborators the component keeps, from the scene as it is now (the load has handed
  // them over already; a scene built in code has had no load).
  Collaborators found(*this, c);
  c->RequireFound(found);
  c->Awake();
}

void Scene::WakeTree(SceneObject* o) {
  // A switched-off object holds back its whole branch, which wakes when it is activated.
  if (!o->activeSelf_ || o->destroyed_) return;
  // Copy: Awake may add components.
  std::vector<Component*> comps;
  for (auto& c : o->components_) comps.push_back(c.get());
  for (Component* c : comps) Wake(c);
  std::vector<SceneObject*> kids = o->children_;
  for (SceneObject* k : kids) WakeTree(k);
}

void Scene::OnActivated(SceneObject* o) {
  if (loaded_ && o->ActiveInHierarchy()) WakeTree(o);
}

void Scene::FinishLoading() {
  // Raised before the waking, so that what an Awake adds or switches on wakes at once through
  // Attach or OnActivated. Additions are not in the copied list below, and Wake passes over those
  // already awake.
  loaded_ = true;
  SortIfNeeded();
  std::vector<Component*> all = ordered_;
  for (Component* c : all)
    if (!c->object_->destroyed_ && c->object_->ActiveInHierarchy()) Wake(c);
}

void Scene::SortIfNeeded() {
  if (!orderDirty_) return;
  // Lower order first, ties by creation: components created with orders 5, 0, 5 run as second,
  // first, third.
  std::stable_sort(ordered_.begin(), ordered_.end(), [](Component* a, Component* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    if (oa != ob) return oa < ob;
    return a->creationIndex_ < b->creationIndex_;
  });
  orderDirty_ = false;
}

void Scene::RunStarts() {
  // Starting one component may switch others on; give those their start in this frame too.
  for (int pass = 0; pass < 4; ++pass) {
    SortIfNeeded();
    // Start may add components; these wait for the next pass, while one already in the snapshot
    // and switched on before its turn starts in this pass.
    std::vector<Component*> snapshot = ordered_;
    bool any = false;
    for (Component* c : snapshot) {
      if (c->started_ || c->object_->destroyed_ || !c->awoken_) continue;
      if (!c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      any = true;
      c->Start();
    }
    // If each Start adds the next component of a chain, one call starts four of them and the fifth
    // waits for the next call.
    if (!any) break;
  }
}

void Scene::RunUpdates() {
  SortIfNeeded();
  // A copy, as Update may add components. The checks are made just before each call, so one
  // switched off by an earlier Update is skipped.
  std::vector<Component*> snapshot = ordered_;
  for (Component* c : snapshot) {
    if (!c->started_ || c->object_->destroyed_) continue;
    if (!c->IsActiveAndEnabled()) continue;
    c->Update();
  }
}

void Scene::ResumeSequences(double now, long long frame) { sequences_.ResumeAll(now, frame); }

// Until ApplyDestroys runs, a queued object can still be found, its components go on updating and
// IsDestroyed stays false. Null is ignored.
void Scene::Destroy(SceneObject* o) {
  if (!o || o->destroyed_) return;
  pendingDestroy_.push_back(o);
}

bool Scene::IsDestroyed(const SceneObject* o) const { return o->destroyed_; }

void Scene::ApplyDestroys() {
  while (!pendingDestroy_.empty()) {
    std::vector<SceneObject*> batch;
    // The queue is emptied first, so objects queued while this batch is removed form the next
    // batch.
    batch.swap(pendingDestroy_);
    for (SceneObject* o : batch)
      if (!o->destroyed_) DestroyNow(o);
  }
}

void Scene::DestroyNow(SceneObject* o) {
  // Mark the whole tree first, so components see a consistent picture.
  std::vector<SceneObject*> tree{o};
  // The list grows while it is walked, hence the index. With children a and b of o, and c under a,
  // it becomes o, a, b, c.
  for (size_t i = 0; i < tree.size(); ++i)
    for (SceneObject* k : tree[i]->children_) tree.push_back(k);
  for (SceneObject* t : tree) t->destroyed_ = true;
  // Stopped while the components still exist, so that no sequence resumes on a freed one.
  for (SceneObject* t : tree)
    for (auto& c : t->components_) sequences_.StopAll(c.get());

  // Only the top is unlinked; the links below it lie inside the tree and go with it.
  if (o->parent_)
    o->parent_->RemoveChild(o);
  else
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());

  // Reads the component's object, so both lists must be purged before objects_ frees the objects
  // and their components.
  auto gone = [&](Component* c) { return c->object_->destroyed_; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone),
                    components_.end());
  byType_.clear();
  ordered_.erase(std::remove_if(ordered_.begin(), ordered_.end(), gone), ordered_.end());
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(),
                     [](const std::unique_ptr<SceneObject>& x) { return x->destroyed_; }),
      objects_.end());
}

SceneObject* Scene::FindObject(const std::string& path) const {
  auto slash = path.find('/');
  if (slash == std::string::npos) {
    SceneObject* found = nullptr;
    for (auto& o : objects_) {
      if (o->destroyed_ || o->name != path) continue;
      if (found) return nullptr;  // ambiguous
      found = o.get();
    }
    return found;
  }
  // Only the first slash splits: "A/B/C" asks each object named A for its child "B/C".
  std::string head = path.substr(0, slash);
  SceneObject* found = nullptr;
  // The head may be any object, not just a root, and several may share its name as long as they
  // lead to no more than one match.
  for (auto& o : objects_) {
    if (o->destroyed_ || o->name != head) continue;
    if (auto* r = o->FindChild(path.substr(slash + 1))) {
      if (found && found != r) return nullptr;
      found = r;
    }
  }
  return found;
}

int Scene::CountObjectsNamed(const std::string& name) const {
  int n = 0;
  for (auto& o : objects_) n += (!o->destroyed_ && o->name == name) ? 1 : 0;
  return n;
}

// Switched-off objects are included, in creation order.
std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

std::string Scene::Setting(const std::string& key, const std::string& fallback) const {
  auto it = settings.find(key);
  // A key present with an empty value gives that empty value, not the fallback.
  return it == settings.end() ? fallback : it->second;
}

// Makes objects and components and fills both maps, but copies no component fields: a reference
// may point at a part of the tree not made yet.
SceneObject* Scene::CopyTree(const SceneObject& src, SceneObject* parent,
                             std::unordered_map<const SceneObject*, SceneObject*>& objMap,
                             std::unordered_map<const Component*, Component*>& compMap) {
  SceneObject* o = CreateObject(src.name, parent);
  o->tag = src.tag;
  o->localPosition = src.localPosition;
  o->localScale = src.localScale;
  o->localRotation = src.localRotation;
  o->activeSelf_ = src.activeSelf_;
  objMap[&src] = o;
  for (auto& c : src.components_) {
    auto* e = ComponentRegistry::Instance().ByType(c->type_);
    // An unregistered type cannot be made, so the copy goes without that component, and references
    // to it keep pointing at the original.
    if (!e) continue;
    auto copy = e->make();
    compMap[c.get()] = copy.get();
    copy->enabled = c->enabled;
    // Done here and not through Attach, which could wake the copy before its fields are written.
    copy->object_ = o;
    copy->scene_ = this;
    copy->type_ = c->type_;
    copy->order_ = e->order;
    copy->typeName_ = &e->name;
    copy->creationIndex_ = nextCreation_++;
    Component* raw = copy.get();
    o->components_.push_back(std::move(copy));
    components_.push_back(raw);
    ordered_.push_back(raw);
  }
  for (SceneObject* k : src.children_) CopyTree(*k, o, objMap, compMap);
  return o;
}

SceneObject* Scene::Instantiate(const SceneObject& templ, SceneObject* parent) {
  std::unordered_map<const SceneObject*, SceneObject*> objMap;
  std::unordered_map<const Component*, Component*> compMap;
  SceneObject* root = CopyTree(templ, parent, objMap, compMap);
  // Only the root is forced on; descendants keep the flags of the template.
  root->activeSelf_ = true;
  byType_.clear();  // the copies are found by type from now on, like any added component
  orderDirty_ = true;
  // The map gives no fixed order, which does not matter as none of the copies has woken yet.
  for (auto& [src, dst] : compMap) {
    FieldReader reader;
    // Fields() is not const because the same list serves writing; FieldReader only takes values
    // out.
    const_cast<Component*>(src)->Fields(reader);
    FieldWriter writer(reader.values, objMap, compMap);
    dst->Fields(writer);
  }
  // After every field is written, so an Awake finds its references filled in across the whole
  // copy. Under an inactive parent the waking waits for OnActivated.
  if (loaded_ && root->ActiveInHierarchy()) WakeTree(root);
  return root;
}

}  // namespace engine
