--TEST--
binary strings keep every byte, zero bytes included, into the engine and back
--HOST_ONLY--
values crossing between php and the engine stand-in (velmora_test_roundtrip)
--INI--
velmora_host.test=1
--FILE--
<?php
$cases = ["\0", "\0\0\0", "a\0b", "\xff\xfe\x00\x01", str_repeat("\0x", 5000), "tail\0"];
foreach ($cases as $bytes) {
    $back = velmora_test_roundtrip($bytes);
    printf("%d bytes: %s\n", strlen($bytes), $back === $bytes ? 'same' : 'DIFFERENT (' . bin2hex($back) . ')');
}
// Inside arrays and as keys too.
$nested = ["k\0" => ["\0v\0"]];
var_dump(velmora_test_roundtrip($nested) === $nested);
--EXPECT--
1 bytes: same
3 bytes: same
3 bytes: same
4 bytes: same
10000 bytes: same
5 bytes: same
bool(true)
