--TEST--
phpinfo shows the module's heading
--HOST_ONLY--
the host's own settings in phpinfo
--FILE--
<?php
ob_start();
phpinfo(INFO_MODULES);
$info = ob_get_clean();
// The heading is the module's name on a line of its own.
var_dump(preg_match('/^VelmoraPHP$/m', $info) === 1);
// The host's settings are listed under it.
$section = substr($info, strpos($info, "\nVelmoraPHP\n"));
foreach (['velmora_host.engine', 'velmora_host.module', 'velmora_host.test'] as $setting) {
    printf("%s: %s\n", $setting, strpos($section, $setting) !== false ? 'listed' : 'missing');
}
--EXPECT--
bool(true)
velmora_host.engine: listed
velmora_host.module: listed
velmora_host.test: listed
