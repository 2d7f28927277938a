--TEST--
values cross into the engine and back unchanged
--HOST_ONLY--
values crossing between php and the engine stand-in (velmora_test_roundtrip)
--INI--
velmora_host.test=1
--FILE--
<?php
$all_bytes = '';
for ($i = 0; $i < 256; $i++) $all_bytes .= chr($i);

$cases = [
    'zero' => 0,
    'negative' => -1,
    'largest int' => PHP_INT_MAX,
    'smallest int' => PHP_INT_MIN,
    'float' => 1.5,
    'tiny float' => 5e-324,
    'infinity' => -INF,
    'true' => true,
    'false' => false,
    'null' => null,
    'empty string' => '',
    'zero bytes inside' => "a\0b\0\0c",
    'every byte' => $all_bytes,
    'numeric string' => '0012',
    'empty array' => [],
    'list' => [3, 1.25, 'x', null, false],
    'keys in insertion order' => ['z' => 1, 5 => 2, 'a' => 3, -7 => 4, '' => 5],
    'nested' => ['a' => ['b' => ['c' => [1, [2, [3]]]]]],
    'binary keys' => ["k\0ey" => 'v'],
];
foreach ($cases as $name => $value) {
    $back = velmora_test_roundtrip($value);
    printf("%-24s %s\n", $name, $back === $value ? 'same' : 'DIFFERENT: ' . var_export($back, true));
}

// Signs, not-a-number and keys that PHP turns into integers.
var_dump(fdiv(1, velmora_test_roundtrip(-0.0)) < 0, is_nan(velmora_test_roundtrip(NAN)));
var_dump(array_keys(velmora_test_roundtrip(['10' => 'a', '01' => 'b'])));

// A resource of the module comes back as the same PHP resource.
$rect = new_rect(1.0, 2.0, 3.0, 4.0);
var_dump(velmora_test_roundtrip($rect) === $rect, velmora_test_roundtrip([$rect])[0] === $rect);
// A resource of another extension comes back as itself and stays usable.
$stream = fopen('php://memory', 'w+');
var_dump(velmora_test_roundtrip($stream) === $stream, fwrite($stream, 'ok'));
// Objects keep their identity and reach the engine with their properties.
$object = new stdClass;
$object->_cPtr = $rect;
var_dump(velmora_test_roundtrip($object) === $object);
var_dump(rect_getx2(velmora_test_roundtrip($object)));
// An object that holds itself crosses once.
$object->self = $object;
$object->list = [$object, [$object]];
var_dump(rect_getx2($object), velmora_test_roundtrip($object) === $object);
// An array that holds itself through a reference has no end: refused.
$endless = [1];
$endless[] = &$endless;
try {
    velmora_test_roundtrip($endless);
} catch (Error $e) {
    echo $e->getMessage(), "\n";
}
--EXPECT--
zero                     same
negative                 same
largest int              same
smallest int             same
float                    same
tiny float               same
infinity                 same
true                     same
false                    same
null                     same
empty string             same
zero bytes inside        same
every byte               same
numeric string           same
empty array              same
list                     same
keys in insertion order  same
nested                   same
binary keys              same
bool(true)
bool(true)
array(2) {
  [0]=>
  int(10)
  [1]=>
  string(2) "01"
}
bool(true)
bool(true)
bool(true)
int(2)
bool(true)
float(3)
float(3)
bool(true)
VelmoraPHP: value nested too deeply to pass to the module
