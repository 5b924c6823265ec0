#pragma once
// Process-wide fields, in groups. A group writes each of its fields once, as one line of a table:
//
//     FIELD(type, name, start value)
//     ARRAY(type, name, element count, start values...)
//
// and STATE_GROUP(table) makes from that table the fields themselves (static members, so an
// owner that inherits the group reads them as its own: MakeCube::CardAmount), ResetStatics()
// to put every field back to its start value, and ShareFields(owner) to register each one for
// the automation driver as "owner.name".
#include <algorithm>
#include <iterator>
#include <string>

namespace state {

// Registers one field with the driver (engine::SharedFields).
void Share(const std::string& name, int* field);
void Share(const std::string& name, float* field);
void Share(const std::string& name, bool* field);
void Share(const std::string& name, std::string* field);
// A double is read and written through a float view.
void Share(const std::string& name, double* field);
void ShareArray(const std::string& name, int* first, std::size_t count);

}  // namespace state

#define STATE_DECLARE_FIELD(type, name, start) inline static type name = start;
#define STATE_DECLARE_ARRAY(type, name, count, ...) inline static type name[count] = {__VA_ARGS__};
#define STATE_RESET_FIELD(type, name, start) name = start;
#define STATE_RESET_ARRAY(type, name, count, ...)                        \
    {                                                                    \
        const type start[count] = {__VA_ARGS__};                         \
        std::copy(std::begin(start), std::end(start), std::begin(name)); \
    }
#define STATE_SHARE_FIELD(type, name, start) ::state::Share(owner + "." #name, &name);
#define STATE_SHARE_ARRAY(type, name, count, ...) ::state::ShareArray(owner + "." #name, name, count);

#define STATE_GROUP(TABLE)                                                     \
    TABLE(STATE_DECLARE_FIELD, STATE_DECLARE_ARRAY)                            \
    /* Every field back to the value the process starts with. */               \
    static void ResetStatics() { TABLE(STATE_RESET_FIELD, STATE_RESET_ARRAY) } \
    /* Every field for the driver, as "owner.name". */                         \
    static void ShareFields(const std::string& owner) { TABLE(STATE_SHARE_FIELD, STATE_SHARE_ARRAY) }
