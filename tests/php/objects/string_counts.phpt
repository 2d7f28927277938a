--TEST--
a count given beside a string is checked against the string before the core reads it
--FILE--
<?php
$set = new_objset();
$s = objset_createstring($set, "");
$d = objset_createdict($set);
$a = objset_createarray($set);
$calls = [
    'obj_setstring' => function ($bytes, $count) use ($s) { obj_setstring($s, $bytes, $count); return obj_getbuffer($s); },
    'obj_putstring' => function ($bytes, $count) use ($d) { return obj_getbuffer(obj_putstring($d, "K", $bytes, $count)); },
    'obj_insertstring' => function ($bytes, $count) use ($a) { return obj_getbuffer(obj_insertstring($a, 0, $bytes, $count)); },
    'obj_pushbackstring' => function ($bytes, $count) use ($a) { return obj_getbuffer(obj_pushbackstring($a, $bytes, $count)); },
];
// Counts within the string, zero bytes included; the whole string; none.
foreach ($calls as $name => $call) {
    foreach ([["a\0b\0c", 5], ["a\0b\0c", 3], ["abc", 0]] as list($bytes, $count)) {
        printf("%s count %d: [%s]\n", $name, $count, bin2hex($call($bytes, $count)));
    }
}
// Past the string, negative, and counts whose low 32 bits are what the core
// would receive: 2^32 + 2 is 2, and -1 is 4294967295 for the unsigned count.
foreach ($calls as $name => $call) {
    foreach ([4, -1, 4294967298, 4294967295] as $count) {
        try {
            printf("%s count %d: accepted, [%s]\n", $name, $count, $call("abc", $count));
        } catch (Exception $e) {
            printf("%s count %d: %s (%d)\n", $name, $count, $e->getMessage(), $e->getCode());
        }
    }
}
var_dump(obj_getbuffer($s), obj_size($a));
--EXPECT--
obj_setstring count 5: [6100620063]
obj_setstring count 3: [610062]
obj_setstring count 0: []
obj_putstring count 5: [6100620063]
obj_putstring count 3: [610062]
obj_putstring count 0: []
obj_insertstring count 5: [6100620063]
obj_insertstring count 3: [610062]
obj_insertstring count 0: []
obj_pushbackstring count 5: [6100620063]
obj_pushbackstring count 3: [610062]
obj_pushbackstring count 0: []
obj_setstring count 4: count 4 is outside the string's 3 bytes (-3)
obj_setstring count -1: count 4294967295 is outside the string's 3 bytes (-3)
obj_setstring count 4294967298: accepted, [ab]
obj_setstring count 4294967295: count 4294967295 is outside the string's 3 bytes (-3)
obj_putstring count 4: count 4 is outside the string's 3 bytes (-3)
obj_putstring count -1: count -1 is outside the string's 3 bytes (-3)
obj_putstring count 4294967298: accepted, [ab]
obj_putstring count 4294967295: count -1 is outside the string's 3 bytes (-3)
obj_insertstring count 4: count 4 is outside the string's 3 bytes (-3)
obj_insertstring count -1: count -1 is outside the string's 3 bytes (-3)
obj_insertstring count 4294967298: accepted, [ab]
obj_insertstring count 4294967295: count -1 is outside the string's 3 bytes (-3)
obj_pushbackstring count 4: count 4 is outside the string's 3 bytes (-3)
obj_pushbackstring count -1: count -1 is outside the string's 3 bytes (-3)
obj_pushbackstring count 4294967298: accepted, [ab]
obj_pushbackstring count 4294967295: count -1 is outside the string's 3 bytes (-3)
string(2) "ab"
int(8)
