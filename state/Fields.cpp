/*
 * Registers fields by address with engine::SharedFields; the pointer's type picks the overload,
 * and only a double has its getter and setter built here.
 */
#include "state/Fields.h"

#include "engine/SharedFields.h"

namespace state {

using engine::SharedFields;

void Share(const std::string& name, int* field) { SharedFields::Add(name, field); }
void Share(const std::string& name, float* field) { SharedFields::Add(name, field); }
void Share(const std::string& name, bool* field) { SharedFields::Add(name, field); }
void Share(const std::string& name, std::string* field) { SharedFields::Add(name, field); }

void Share(const std::string& name, double* field) {
    // The lambdas keep the pointer, so the field must outlive its registration.
    SharedFields::Field f;
    f.kind = SharedFields::Kind::Float;
    f.get = [field] { return SharedFields::FormatFloat(static_cast<float>(*field)); };
    f.set = [field](const std::string& s) {
        float v;
        // Text that does not parse leaves the double as it was.
        if (!SharedFields::ParseFloat(s, v)) return false;
        *field = v;
        return true;
    };
    SharedFields::Register(name, std::move(f));
}

void ShareArray(const std::string& name, int* first, std::size_t count) { SharedFields::AddArray(name, first, count); }

}  // namespace state
