--TEST--
the engine's script world is the script's real classes and objects
--HOST_ONLY--
the engine stand-in's view of the script's classes (velmora_test_lookup_class)
--INI--
velmora_host.test=1
--FILE--
<?php
class Base {
    public $calls = [];
    function __construct() { echo "Base constructor ran\n"; }
    function Hook($a = null, $b = null) { $this->calls[] = "Base::Hook"; return 'base'; }
    function Shared() { return 'shared'; }
}
class Child extends Base {
    function Hook($a = null, $b = null) {
        $this->calls[] = "Child::Hook(" . var_export($a, true) . ", " . bin2hex($b) . ")";
        return [$a, strlen($b)];
    }
    function own() { return $this; }
    function fails() { throw new RuntimeException("thrown by the script", 7); }
}
spl_autoload_register(function ($class) {
    echo "autoload($class)\n";
    if ($class === 'Lazy') eval('class Lazy { function ping() { return "pong"; } }');
});

echo "-- class lookup: case-insensitive, with autoload\n";
var_dump(velmora_test_lookup_class('child'), velmora_test_lookup_class('CHILD'));
var_dump(velmora_test_lookup_class('Lazy'), velmora_test_lookup_class('lazy'));
var_dump(velmora_test_lookup_class('Missing'));

echo "-- method tables: lower-case keys, the declaring class as scope\n";
$keys = [['Child', 'hook'], ['Child', 'shared'], ['Child', 'own'], ['Base', 'hook'],
         ['Base', 'own'], ['Child', 'Hook'], ['Child', 'Shared'], ['Lazy', 'ping']];
foreach ($keys as list($class, $key)) {
    printf("%s[%s] => %s\n", $class, $key, var_export(velmora_test_method_scope($class, $key), true));
}

echo "-- objects made without their constructor\n";
$made = velmora_test_new_object('child', ['_cPtr' => 'anything']);
var_dump(get_class($made), $made->_cPtr, $made->calls);
var_dump(get_class(velmora_test_new_object('NoSuchClass')));

echo "-- call_user_function into script methods\n";
$child = new Child;
var_dump(velmora_test_call_method($child, 'Hook', 1.5, "a\0b"));
var_dump(velmora_test_call_method($child, 'shared'));
var_dump(velmora_test_call_method($child, 'own') === $child);
var_dump($child->calls);
try {
    velmora_test_call_method($child, 'fails');
    echo "not reached\n";
} catch (RuntimeException $e) {
    printf("%s: %s (%d)\n", get_class($e), $e->getMessage(), $e->getCode());
}
var_dump(velmora_test_call_method(new Lazy, 'ping'));
--EXPECT--
-- class lookup: case-insensitive, with autoload
string(5) "Child"
string(5) "Child"
autoload(Lazy)
string(4) "Lazy"
string(4) "Lazy"
autoload(Missing)
NULL
-- method tables: lower-case keys, the declaring class as scope
Child[hook] => 'Child'
Child[shared] => 'Base'
Child[own] => 'Child'
Base[hook] => 'Base'
Base[own] => NULL
Child[Hook] => NULL
Child[Shared] => NULL
Lazy[ping] => 'Lazy'
-- objects made without their constructor
string(5) "Child"
string(8) "anything"
array(0) {
}
autoload(NoSuchClass)
string(8) "stdClass"
-- call_user_function into script methods
Base constructor ran
array(2) {
  [0]=>
  float(1.5)
  [1]=>
  int(3)
}
string(6) "shared"
bool(true)
array(1) {
  [0]=>
  string(24) "Child::Hook(1.5, 610062)"
}
RuntimeException: thrown by the script (7)
string(4) "pong"
