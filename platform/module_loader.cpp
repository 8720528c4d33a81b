/*
 * Opens libraries by their Windows names and hands out Module pointers that open_ owns until
 * unload or destruction. load prefers a registered table over a shared object, and symbol reads
 * whichever of the two the module holds.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>

#include <cctype>

namespace plat {

ModuleLoader::~ModuleLoader() {
  for (auto& [key, module] : open_)
    if (module->handle) dlclose(module->handle);
}

void ModuleLoader::registerModule(const std::string& dllName, Symbols symbols) {
  // Registering a name again replaces its table in place; modules already loaded under it see the
  // new symbols, as map elements do not move.
  registered_[dllName] = std::move(symbols);
}

std::string ModuleLoader::SharedObjectName(const std::string& dllName) {
  std::string base = dllName;
  // A name that is only ".dll" keeps it, so the base is never emptied.
  if (base.size() > 4) {
    std::string ext = base.substr(base.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".dll") base.resize(base.size() - 4);
  }
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "lib" + base + ".so";
}

ModuleLoader::Module* ModuleLoader::load(const std::string& dllName, const std::string& directory) {
  auto module = std::make_unique<Module>();
  // Registered names match exactly, case included; lower-casing applies only to file names.
  if (auto it = registered_.find(dllName); it != registered_.end()) {
    module->symbols = &it->second;
  } else {
    const std::string file = SharedObjectName(dllName);
    // An absolute path is opened as it stands; a bare name goes through the system's
    // search, which does not include the current directory.
    if (!directory.empty() && directory[0] == '/') {
      std::string path = directory;
      if (path.back() != '/') path += '/';
      module->handle = dlopen((path + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Reached also when the given folder lacks the library. RTLD_NOW makes unresolved symbols fail
    // here and not at a later call.
    if (!module->handle) module->handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle) return nullptr;
  }
  Module* raw = module.get();
  open_[raw] = std::move(module);
  return raw;
}

void* ModuleLoader::symbol(Module* module, const std::string& name) const {
  // The pointer is not looked up in open_, so it must be null or not yet unloaded.
  if (!module) return nullptr;
  if (module->symbols) {
    auto it = module->symbols->find(name);
    return it == module->symbols->end() ? nullptr : it->second;
  }
  return dlsym(module->handle, name.c_str());
}

void ModuleLoader::unload(Module* module) {
  auto it = open_.find(module);
  // Null, unknown and already unloaded pointers end here, so nothing is closed twice.
  if (it == open_.end()) return;
  if (it->second->handle) dlclose(it->second->handle);
  open_.erase(it);
}

}  // namespace plat
