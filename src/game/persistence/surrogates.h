/*
 * Declares the converters that GetBinaryFormatter registers, one for Vec3 and one for Quat,
 * through which the formatter stores such values by name and builds them again on loading.
 */
#pragma once
#include "common/quat.h"
#include "common/vec.h"
#include "engine/nrbf/surrogate.h"

class Vec3_SS : public engine::nrbf::SerializationSurrogate<Vec3> {
 public:
  void getObjectData(const Vec3& value, engine::nrbf::SerializationInfo& info) const override;
  Vec3 setObjectData(const engine::nrbf::SerializationInfo& info) const override;
};

class Quat_SS : public engine::nrbf::SerializationSurrogate<Quat> {
 public:
  void getObjectData(const Quat& value, engine::nrbf::SerializationInfo& info) const override;
  Quat setObjectData(const engine::nrbf::SerializationInfo& info) const override;
};
