#pragma once

namespace engine {
class Object;
}

// What the player needs of zombies, kept narrow so the player does not depend on the zombie brain.
// `zombie` is the root of an object tagged "Zombie".

// The zombie brain on this root, if any, takes the player as its target unless it already has one.
void noticePlayer(engine::Object& zombie, engine::Object& player);
// The root carries a zombie brain.
bool hasZombieBrain(const engine::Object& zombie);
