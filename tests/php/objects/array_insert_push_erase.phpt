--TEST--
array elements are inserted, appended, read and erased by position
--FILE--
<?php
$set = new_objset();
$a = objset_createarray($set);
obj_pushbacknumber($a, "1");
obj_pushbackname($a, "Two");
obj_insertbool($a, 0, "no");          // a non-empty string other than "0" is true
obj_insertnull($a, 1);
obj_insertstring($a, 4, "five\0cut");  // at the size: appends
obj_insertstring($a, 5, "six\0kept", 8);
obj_inserttext($a, 0, "zero");
obj_pushbackrect($a, 0, 0, 10, 20);
$inner = obj_pushbackarray($a);
obj_pushbackdict($inner);
function show($a) {
    $out = [];
    for ($i = 0; $i < obj_size($a); $i++) {
        $e = obj_getat($a, $i);
        switch (obj_gettype($e)) {
            case Obj_e_null: $out[] = "null"; break;
            case Obj_e_bool: $out[] = obj_getbool($e) ? "true" : "false"; break;
            case Obj_e_number: $out[] = obj_getnumber($e); break;
            case Obj_e_name: $out[] = "/" . obj_getname($e); break;
            case Obj_e_string: $out[] = "(" . str_replace("\0", "\\0", obj_getbuffer($e)) . ")"; break;
            case Obj_e_array: $out[] = "[" . obj_size($e) . "]"; break;
            default: $out[] = "?";
        }
    }
    return implode(" ", $out);
}
echo show($a), "\n";
var_dump(obj_eraseat($a, 1));
obj_eraseat($a, 0);
echo show($a), "\n";

// Positions past the end are refused by the core; -1 is the largest position.
foreach ([
    function () use ($a) { return obj_getat($a, 8); },
    function () use ($a) { return obj_getat($a, -1); },
    function () use ($a) { return obj_insertnull($a, 9); },
    function () use ($a) { return obj_eraseat($a, 8); },
    function () use ($set) { return obj_pushbacknull(objset_createdict($set)); },
] as $call) {
    try { $call(); } catch (Exception $e) { printf("%s (%d)\n", $e->getMessage(), $e->getCode()); }
}

// An array takes a copy of itself: no cycle, and later changes stay apart.
$copy = obj_pushback($a, $a);
var_dump(obj_size($a), obj_size($copy));
obj_eraseat($copy, 0);
var_dump(obj_size($a), obj_size($copy));

// Elements are views: two lookups designate one object; an erased element is gone.
$x = obj_getat($a, 1);
$y = obj_getat($a, 1);
obj_setnumber($x, 42);
var_dump(obj_getnumber($y));
obj_eraseat($a, 1);
try { obj_getnumber($x); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
--EXPECT--
(zero) true null 1 /Two (five) (six\0kept) [4] [1]
NULL
null 1 /Two (five) (six\0kept) [4] [1]
QVX_ObjGetAt: position 8 is out of range (size 7) (-3)
QVX_ObjGetAt: position 18446744073709551615 is out of range (size 7) (-3)
QVX_ObjInsertNull: position 9 is past the end of the array (size 7) (-3)
QVX_ObjEraseAt: position 8 is out of range (size 7) (-3)
QVX_ObjPushBackNull: object is not an array (-3)
int(8)
int(7)
int(8)
int(6)
float(42)
QVX_ObjGetNumber: invalid object handle
