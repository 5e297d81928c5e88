/*
 * Declares the error numbers, the lookup of their texts, the exception type and the functions that
 * throw it. A caller raises by number, with or without its own description, and a handler reads
 * both back from the caught object.
 */
#pragma once
// Failures as the editor reports them: an error number with its German text.

#include <cstdint>
#include <exception>
#include <string>

namespace vb {

namespace err {
// A number added here also needs an entry in the table behind errorDescription, or it is reported
// with the generic text.
inline constexpr std::int32_t UngültigerProzeduraufruf = 5;
inline constexpr std::int32_t Überlauf = 6;
inline constexpr std::int32_t NichtGenügendSpeicher = 7;
inline constexpr std::int32_t IndexAußerhalb = 9;
inline constexpr std::int32_t TypenUnverträglich = 13;
inline constexpr std::int32_t InternerFehler = 51;
inline constexpr std::int32_t DateinameFalsch = 52;
inline constexpr std::int32_t DateiNichtGefunden = 53;
inline constexpr std::int32_t GeräteEAFehler = 57;
inline constexpr std::int32_t DatenträgerVoll = 61;
inline constexpr std::int32_t ZugriffVerweigert = 70;
inline constexpr std::int32_t PfadDateiZugriff = 75;
inline constexpr std::int32_t PfadNichtGefunden = 76;
inline constexpr std::int32_t ObjektNichtFestgelegt = 91;
inline constexpr std::int32_t UngültigerEigenschaftswert = 380;
inline constexpr std::int32_t ObjektErforderlich = 424;
inline constexpr std::int32_t ObjekterstellungNichtMöglich = 429;
inline constexpr std::int32_t NichtUnterstützt = 438;
inline constexpr std::int32_t FalscheArgumentanzahl = 450;
}  // namespace err

// The German description the editor shows for an error number; an unknown
// number gets the editor's generic text.
std::u16string errorDescription(std::int32_t number);

// Derives from std::exception, so handlers that know only the standard type still get a readable
// line from what().
class Error : public std::exception {
public:
    Error(std::int32_t number, std::u16string description);
    explicit Error(std::int32_t number);

    std::int32_t number() const noexcept { return number_; }
    const std::u16string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    std::u16string description_;
    // Built once in the constructor and kept, because what() returns a pointer into it that must
    // stay valid as long as the object lives.
    std::string what_;
};

// Control never comes back from either overload, so a caller needs no return value or else branch
// behind the call.
[[noreturn]] void raise(std::int32_t number);
[[noreturn]] void raise(std::int32_t number, std::u16string description);

}  // namespace vb
