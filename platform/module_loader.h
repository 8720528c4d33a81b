// Run-time binding of outside libraries: "name.dll" is looked up as libname.so in a
// given folder, then through the system's library search; never in the current
// directory. Tests register in-process modules under the library's name instead.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace plat {

class ModuleLoader {
 public:
  using Symbols = std::map<std::string, void*>;

  ModuleLoader() = default;
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;
  ~ModuleLoader();

  // An in-process module that load() returns in place of a shared library.
  void registerModule(const std::string& dllName, Symbols symbols);

  // A loaded module: a shared library, or a registered one.
  struct Module {
    void* handle = nullptr;            // from the dynamic loader
    const Symbols* symbols = nullptr;  // a registered module
  };
  // directory: an absolute folder to look in first (a relative one is not looked in);
  // empty: the system's search only.
  Module* load(const std::string& dllName, const std::string& directory);
  void* symbol(Module* module, const std::string& name) const;
  void unload(Module* module);

  // "pxtone.dll" -> "libpxtone.so".
  static std::string SharedObjectName(const std::string& dllName);

 private:
  std::map<std::string, Symbols> registered_;
  std::map<Module*, std::unique_ptr<Module>> open_;
};

}  // namespace plat
