--TEST--
directors reach the script's real objects, and hand it objects of its own classes
--SKIPIF--
<?php if (!function_exists('new_callback')) echo "skip the module has no callbacks yet";
--FILE--
<?php
// The script class for the selection a find-text hook receives is loaded
// when the module first asks for it.
spl_autoload_register(function ($class) {
    echo "autoload($class)\n";
    if ($class === 'Selection') {
        eval('class Selection { public $_cPtr; function __construct() { echo "constructor ran\n"; } }');
    }
});
class Hooks {
    public $seen = [];
    function __destruct() { echo "Hooks destructed\n"; }
    function ErrorReportProc($text) { $this->seen[] = $text; }
    function FindTextHandler($found, $selection) {
        printf("found %s: %s on a %s resource, page %d\n", var_export($found, true), get_class($selection),
            get_resource_type($selection->_cPtr), selection_getpagenum($selection));
    }
}

// The object exists only inside the callback: the director keeps it alive.
$callback = new_callback(new Hooks);
callback_staticerrorreportproc("first", $callback);
callback_staticerrorreportproc(null, $callback);
callback_staticfindtexthandler(true, new_selection(), $callback);
callback_staticfindtexthandler(false, new_selection(), $callback);

// A script that keeps the object sees what the director's calls did to it.
$hooks = new Hooks;
$mine = new_callback($hooks);
callback_staticerrorreportproc("seen by the script", $mine);
var_dump($hooks->seen);

// The object goes with the last callback that refers to it.
unset($callback);
echo "after the first callback\n";
unset($mine, $hooks);
echo "after the second\n";
--EXPECT--
autoload(Selection)
found true: Selection on a _p_korvane__PDF__Selection resource, page 0
found false: Selection on a _p_korvane__PDF__Selection resource, page 0
array(1) {
  [0]=>
  string(18) "seen by the script"
}
Hooks destructed
after the first callback
Hooks destructed
after the second
