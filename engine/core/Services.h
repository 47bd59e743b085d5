// The services of one running game: the composition root that owns every program-wide service
// and model (the view manager, the tables, the SDK's models, the native bridge...). The program
// makes one (BingoApp, each simulator run, each test), and it is the current owner on its
// thread while it lives; a class's static Instance() is a thin name for Current().Get<T>().
//
//   engine::Services services;                     // the current owner from here on
//   Mox::UIManager& ui = Mox::UIManager::Instance();  // made on first use, owned by `services`
//
// What it holds is made on first use (or installed by the program) and destroyed with the owner.
// The program declares its services in order, lowest first (the game's list is
// game/launch/GameServices.h); the declared ones are destroyed in the reverse of that order,
// whenever they were made, after everything undeclared (small state of one module, destroyed
// the last made first). So a service outlives whatever is declared after it, even what was
// made before it and holds a pointer to it (a controller and its level host). Components that live in
// the scene and announce themselves as the one of their kind (the scheduler, the audio manager)
// are attached without being owned. An owner made while another lives is current until it
// goes; then the one before it is current again.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Services {
 public:
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The current owner of this thread. With none, a program error: logged, then the process stops.
  static Services& Current();
  // The current owner, or nullptr when there is none.
  static Services* FindCurrent();

  // The T, made with its parameterless constructor on first use.
  template <class T>
  T& Get() {
    if (T* p = Find<T>()) return *p;
    return Adopt<T>(std::make_unique<T>());
  }
  // The T, made by `make()` (returning std::unique_ptr<T>) on first use.
  template <class T, class Make>
  T& Get(Make&& make) {
    if (T* p = Find<T>()) return *p;
    return Adopt<T>(std::forward<Make>(make)());
  }
  // Gives T its place in the order of destruction (see above); makes nothing. Declaring a type
  // twice keeps its first place.
  template <class T>
  void Declare() {
    DeclareId(Id<T>());
  }
  // The T if one was made, else nullptr (makes none).
  template <class T>
  T* Find() const {
    const size_t id = Id<T>();
    return id < owned_.size() ? static_cast<T*>(owned_[id]) : nullptr;
  }
  // Installs `impl` as the T (a backend or bridge chosen by the program), destroying the one
  // it replaces.
  template <class T, class Impl>
  Impl& Install(std::unique_ptr<Impl> impl) {
    Drop<T>();
    Impl& ref = *impl;
    Keep(Id<T>(), static_cast<T*>(&ref), std::shared_ptr<void>(std::move(impl)));
    return ref;
  }
  // Lends `object`, owned by someone who outlives this owner (a simulator run's tables, lent
  // to each of its players), as the T: found like the rest, never destroyed here.
  template <class T>
  void Lend(T& object) {
    Drop<T>();
    Slot(owned_, Id<T>()) = &object;
  }
  // Destroys the T, if any (a lent one is only forgotten): the next Get() makes a new one.
  template <class T>
  void Drop() {
    DropId(Id<T>());
  }

  // An object owned elsewhere (a component in the scene) as the one T, until it detaches.
  template <class T>
  void Attach(T* object) {
    Slot(attached_, Id<T>()) = object;
  }
  // Forgets `object` as the T, when it still is the T.
  template <class T>
  void Detach(const T* object) {
    const size_t id = Id<T>();
    if (id < attached_.size() && attached_[id] == object) attached_[id] = nullptr;
  }
  template <class T>
  T* Attached() const {
    const size_t id = Id<T>();
    return id < attached_.size() ? static_cast<T*>(attached_[id]) : nullptr;
  }

 private:
  struct Made {
    size_t id;
    std::shared_ptr<void> object;
  };

  // A small dense number per type, the same in every owner.
  template <class T>
  static size_t Id() {
    static const size_t id = nextId_.fetch_add(1);
    return id;
  }
  template <class T>
  T& Adopt(std::unique_ptr<T> object) {
    T* raw = object.get();
    Keep(Id<T>(), raw, std::shared_ptr<void>(std::move(object)));
    return *raw;
  }
  void Keep(size_t id, void* raw, std::shared_ptr<void> object);
  static void*& Slot(std::vector<void*>& slots, size_t id);
  void DropId(size_t id);
  void DeclareId(size_t id);
  Made* EntryOf(size_t id);

  static inline std::atomic<size_t> nextId_{0};
  std::vector<Made> made_;       // the declared in their order, then the rest as they were made
  std::vector<void*> owned_;     // by type number
  std::vector<void*> attached_;  // by type number, not owned
  Services* previous_ = nullptr;
};

// The current owner's T (made on first use): the body of a class's static Instance().
template <class T>
T& Current() {
  return Services::Current().Get<T>();
}
// The current owner's T if both exist, else nullptr (makes nothing).
template <class T>
T* FindCurrent() {
  const Services* services = Services::FindCurrent();
  return services ? services->Find<T>() : nullptr;
}
// True when the current owner holds a T (makes none).
template <class T>
bool HasCurrent() {
  const Services* services = Services::FindCurrent();
  return services && services->Find<T>();
}
// The T attached to the current owner, or nullptr (none attached, or no owner).
template <class T>
T* Announced() {
  const Services* services = Services::FindCurrent();
  return services ? services->Attached<T>() : nullptr;
}
// Attaches `object` as the current owner's T (nothing happens with no owner).
template <class T>
void Announce(T* object) {
  if (Services* services = Services::FindCurrent()) services->Attach<T>(object);
}
// Detaches `object` from the current owner, when it is still its T.
template <class T>
void Withdraw(const T* object) {
  if (Services* services = Services::FindCurrent()) services->Detach<T>(object);
}

}  // namespace engine
