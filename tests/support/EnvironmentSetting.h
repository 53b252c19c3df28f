#pragma once
// One environment variable as a test sets it, put back as it was after.

#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentSetting {
 public:
  // A null value unsets it.
  EnvironmentSetting(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* was = std::getenv(name_.c_str())) was_ = was;
    Set(value);
  }
  ~EnvironmentSetting() { Set(was_ ? was_->c_str() : nullptr); }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  void Set(const char* value) const {
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }

  std::string name_;
  std::optional<std::string> was_;
};
