--TEST--
a script object lives as long as the script or the engine refers to it
--HOST_ONLY--
how the host keeps script objects for the engine stand-in (velmora_test_keep)
--INI--
velmora_host.test=1
velmora_host.test_report=1
--FILE--
<?php
function live() { return velmora_test_engine_stats()['resources']; }
class Hooks {
    public $name;
    function __construct($name) { $this->name = $name; }
    function __destruct() { echo "destructed: $this->name\n"; }
    function hook($x) { return "$this->name got $x"; }
}

echo "-- an object handed to a call is the script's again when the call ends\n";
$wrapper = new stdClass;
$wrapper->_cPtr = new_rect(0.0, 0.0, 2.0, 2.0);
printf("width %.0f, %d resource alive\n", rect_width($wrapper), live());
unset($wrapper);
printf("after unset: %d alive\n", live());

echo "-- kept with a counted reference, as a director may keep it\n";
$slot = velmora_test_keep(new Hooks('counted'));
echo "the script holds no reference any more\n";
var_dump(velmora_test_call_kept($slot, 'hook', 1));
velmora_test_drop_kept($slot);
echo "dropped\n";

echo "-- kept by its bare address: valid while the script holds the object\n";
$hooks = new Hooks('bare');
$slot = velmora_test_keep($hooks, false);
var_dump(velmora_test_call_kept($slot, 'hook', 2));
$hooks->name = 'renamed';
var_dump(velmora_test_call_kept($slot, 'hook', 3));
unset($hooks);
// Once the object is gone a call is refused instead of reaching freed memory.
var_dump(velmora_test_call_kept($slot, 'hook', 4));

echo "-- still kept when the script ends\n";
velmora_test_keep(new Hooks('kept to the end'));
echo "script done\n";
--EXPECTF--
-- an object handed to a call is the script's again when the call ends
width 2, 1 resource alive
after unset: 0 alive
-- kept with a counted reference, as a director may keep it
the script holds no reference any more
string(13) "counted got 1"
destructed: counted
dropped
-- kept by its bare address: valid while the script holds the object
string(10) "bare got 2"
string(13) "renamed got 3"
destructed: renamed

Warning: Invalid callback Hooks::hook, the script object it stood for no longer exists in %s on line %d
NULL
-- still kept when the script ends
script done
destructed: kept to the end
[velmora] request end: 0 resource(s) released, 0 engine block(s) leaked
