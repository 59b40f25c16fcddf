/*
 * Counts a rival collider before passing it to Touch, so Touching() already holds there; Touch
 * gets other colliders too, and the subclass must tell them apart.
 */
#include "game/battle/weapons/ContactWeapon.h"

#include "game/battle/weapons/WeaponKit.h"

void ContactWeapon::OnTriggerEnter2D(rt::Collider2D* other) {
    if (WeaponKit::IsRival(other, isPlayer)) {
        ++touching;
    }
    Touch(other);
}

void ContactWeapon::OnTriggerStay2D(rt::Collider2D* other) {
    Touch(other);
}

void ContactWeapon::OnTriggerExit2D(rt::Collider2D* other) {
    if (!WeaponKit::IsRival(other, isPlayer) || touching == 0) {
        return;
    }
    if (--touching == 0) {
        Parted();
    }
}
