--TEST--
null, booleans, integers, floats, strings and resources reach the module in every position, call after call, beside arrays and objects; each call gives back its references and keeps nothing
--INI--
velmora_host.test=1
velmora_host.test_report=1
--FILE--
<?php
function live() { $s = velmora_test_engine_stats(); return $s['resources']; }
$set = new_objset();
$d = objset_createdict($set);
$m = new_matrix2d(1.0, 0.0, 0.0, 1.0, 5.0, 6.0);
$held = new stdClass;
$held->_cPtr = new_matrix2d(2.0, 0.0, 0.0, 2.0, 7.0, 8.0);
// Three rounds: the values a call is given are made again for each call.
for ($round = 0; $round < 3; $round++) {
    obj_putstring($d, "s", "text " . $round);
    obj_putnumber($d, "n", 2.5 + $round);
    obj_putnumber($d, "i", 7 + $round);          // an integer converted in place
    obj_putnumber($d, "ns", "3.25");             // a numeric string converted in place
    obj_putbool($d, "t", true);
    obj_putbool($d, "f", 0);
    obj_putnull($d, "z");
    obj_putname($d, 12, "Nm");                   // an integer key converted to text
    obj_putmatrix($d, "m", $m);                  // a resource after the object and a string
    obj_putmatrix($d, "h", $held);               // an object after them
    obj_putrect($d, "r", 1, 2.0, "3", true);
}
foreach (array("s", "n", "i", "ns", "t", "f", "z", "12", "m", "h", "r") as $k) {
    $o = obj_findobj($d, $k);
    echo $k, ": ", $o === null ? "none" : obj_gettype($o), "\n";
}
var_dump(obj_getasPDFtext(obj_findobj($d, "s")), obj_getnumber(obj_findobj($d, "n")),
         obj_getnumber(obj_findobj($d, "i")), obj_getnumber(obj_findobj($d, "ns")),
         obj_getbool(obj_findobj($d, "t")), obj_getbool(obj_findobj($d, "f")), obj_getname(obj_findobj($d, "12")),
         obj_size($d));

// Every byte of a string, zero bytes and the empty string included.
$v = new_vectorstring();
foreach (array("a\0b", "", "\0", str_repeat("x", 1000)) as $bytes) vectorstring_push($v, $bytes);
for ($i = 0; $i < vectorstring_size($v); $i++) echo strlen(vectorstring_get($v, $i)), " ", bin2hex(substr(vectorstring_get($v, $i), 0, 3)), "\n";

// The references a call takes on its resources go back with the call,
// whether its other arguments were plain or not: the script's last
// reference releases them at once.
$before = live();
$d2 = objset_createdict($set);
$m2 = new_matrix2d();
for ($i = 0; $i < 3; $i++) {
    obj_putmatrix($d2, "plain$i", $m2);
    obj_putmatrix($d2, "held$i", $held);
    obj_putstring($d2, "text$i", "value");
}
echo live() - $before, " made\n";
unset($d2, $m2);
echo live() - $before, " left after the script let go\n";
--EXPECT--
s: 4
n: 2
i: 2
ns: 2
t: 1
f: 1
z: none
12: 3
m: 6
h: 6
r: 6
string(6) "text 2"
float(4.5)
float(9)
float(3.25)
bool(true)
bool(false)
string(2) "Nm"
int(10)
3 610062
0 
1 00
1000 787878
2 made
0 left after the script let go
[velmora] request end: 5 resource(s) released, 0 engine block(s) leaked
